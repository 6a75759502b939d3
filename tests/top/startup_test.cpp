// The top screen as the game reaches it: from start-up once the first tutorial is read, and back
// from the level select with the back key.
#include "screens_fixture.hpp"

#include "app/model/tutorial.hpp"
#include "app/view/selectstage.hpp"
#include "app/view/top.hpp"
#include "main.hpp"

namespace {

namespace names = app::view::names;

class TopStartupTest : public screentest::ScreenTest {};

TEST_F(TopStartupTest, StartUpOpensTheTopAndTheBackKeyComesBackToIt) {
    app::model::tutorial::markRead("stage1");
    game::start(engine(), {});
    engine().runFor(1500);
    ASSERT_EQ(currentScene(), names::TOP);
    auto* top = dynamic_cast<app::view::top::Top*>(engine().scenes().getScene(names::TOP));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->dial(), nullptr);

    tapOn(*top->dial()->buttons()[0]);
    engine().runFor(1500);
    ASSERT_EQ(currentScene(), names::SELECT_STAGE);

    engine().input().injectKey("back", eng::KeyPhase::down);
    engine().input().injectKey("back", eng::KeyPhase::up);
    engine().runFor(1200);
    EXPECT_EQ(currentScene(), names::TOP);
    EXPECT_NEAR(top->dial()->y, 290, 1e-9) << "home again";
}

}  // namespace
