// The stage handing its end of play to these screens through its links: the success panel with a
// fresh capture, the result scene after a failure, and the time attack's progress bar.
#include <gtest/gtest.h>

#include <filesystem>

#include "../result/game_fixture.hpp"
#include "app/component/capture.hpp"
#include "app/component/panel/success.hpp"
#include "app/component/ui/progressbar.hpp"
#include "app/events.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/result.hpp"
#include "app/view/stage_links.hpp"
#include "eng/bus.hpp"

namespace success = app::component::panel::success;
namespace names = app::view::names;
using nlohmann::json;

namespace {

// Ends a play by firing the stage's own events on the bus, so no test has to play until it clears
// or falls.
class StageHandover : public screens::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        app::model::tutorial::markRead("stage1");
        linkStage(success::linkStage);
    }
    void play(json record) {
        enter(names::STAGE, std::move(record));
        run(200);
    }
    // The frame after the event gives whatever it set off a step to take effect before the test
    // looks for it.
    void trigger(const char* event) {
        engine().bus().trigger(event);
        engine().runFrames(1);
    }
    // Looks through the root's direct children from the last to the first, so of several matches
    // the topmost is found; deeper groups are not searched. The result is null when nothing
    // matches, and the tree keeps ownership, so the pointer must not be used once the object has
    // been removed.
    template <typename T>
    T* topOfRoot() {
        auto& kids = engine().root().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* p = dynamic_cast<T*>(it->get())) return p;
        return nullptr;
    }
};

TEST_F(StageHandover, SuccessOpensThePanelWithAFreshCaptureThatLeavesWithIt) {
    play({{"mode", "level"}, {"level", 5}});
    trigger(app::events::SUCCESS);
    auto* panel = topOfRoot<success::SuccessPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->level, 5);
    ASSERT_TRUE(panel->record()["capture"].is_string());
    // The path is copied out because it is needed after the panel has gone, to see that the file
    // went too.
    const std::string capture = panel->record()["capture"];
    EXPECT_TRUE(std::filesystem::exists(capture));
    run(500);
    // The button's place in the panel is (50, 78). At scale 1.2 around (160, 170) that is a tap at
    // (220, 263.6).
    tap(160 + 1.2 * 50, 240 - 70 + 1.2 * 78);  // next
    run(400);
    EXPECT_EQ(lastEntered().name, names::SELECT_STAGE);
    EXPECT_EQ(lastEntered().params.value("level", 0), 5);
    // The level is passed on but the capture is not: its file is deleted with the panel, so a path
    // handed to the next scene would lead nowhere.
    EXPECT_FALSE(lastEntered().params.contains("capture"));
    EXPECT_FALSE(std::filesystem::exists(capture));
}

TEST_F(StageHandover, AChallengeFallEndsInThePanelAndALevelFallInTheResultScene) {
    // In challenge mode the failure event also leads to the success panel, since a fall is how
    // such a play ends with a score.
    play({{"mode", "challenge"}});
    trigger(app::events::FAILURE);
    auto* panel = topOfRoot<success::SuccessPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->mode, "challenge");
    // Clears the first half's panel away before the level play starts in the same game.
    panel->removeSelf();

    play({{"mode", "level"}, {"level", 9}});
    trigger(app::events::FAILURE);
    // Unlike the panel, which is there after one frame, the result scene is given 1200 ms to come
    // up.
    run(1200);
    ASSERT_EQ(lastEntered().name, names::RESULT);
    auto* result = dynamic_cast<app::view::result::ResultScene*>(engine().scenes().getScene(names::RESULT));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->mode(), "level");
    EXPECT_EQ(result->level(), 9);
    // The retry record has isHard set to false although the play's record left it out.
    EXPECT_EQ(result->retryParams(), (json{{"mode", "level"}, {"level", 9}, {"isHard", false}}));
}

TEST_F(StageHandover, TimeAttackShowsTheBarWithThePlayersFace) {
    // The character is chosen before the stage is entered, so the bar is built with this player's
    // face.
    app::model::user::currentChar(2);
    play({{"mode", "timeattack"}});
    app::component::ui::progressbar::ProgressBar* bar = nullptr;
    // The bar may sit at any depth, so the search calls itself for each subgroup. It is a
    // std::function because a lambda held in auto cannot name itself in its own body.
    std::function<void(eng::Group&)> find = [&](eng::Group& g) {
        for (const auto& c : g.children()) {
            if (auto* b = dynamic_cast<app::component::ui::progressbar::ProgressBar*>(c.get())) bar = b;
            if (auto* sub = dynamic_cast<eng::Group*>(c.get())) find(*sub);
        }
    };
    find(engine().root());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->face().path(), "images/tafu/face/risu.png");
    EXPECT_DOUBLE_EQ(bar->bar().mask()->maskX, -336);
}

}  // namespace
