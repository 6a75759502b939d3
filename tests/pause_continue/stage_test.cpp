// The pause panel from the real stage, as start-up wires it: the pause button opens it over a
// running play, and retry goes round through the restart scene into a fresh play.
#include <gtest/gtest.h>

#include "app/component/ad.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/panel/pause.hpp"
#include "app/datasource/local.hpp"
#include "app/model/tutorial.hpp"
#include "app/view/names.hpp"
#include "app/view/stage.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/physics.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"
#include "main.hpp"
#include "support/headless.hpp"

namespace {

namespace names = app::view::names;
namespace pause = app::component::panel::pause;
namespace manager = app::component::block::manager;

// Searches the direct children only and skips a panel already removed, so a closed one is not
// taken for an open one. Returns null when there is none; otherwise the shared pointer keeps the
// panel alive while the test uses it.
std::shared_ptr<pause::PausePanel> pausePanelIn(eng::Group& view) {
    for (const auto& child : view.children())
        if (auto panel = std::dynamic_pointer_cast<pause::PausePanel>(child); panel && !panel->isRemoved()) return panel;
    return nullptr;
}

TEST(PauseInTheStage, ThePauseButtonFreezesThePlayAndRetryStartsItAfresh) {
    // Declared first so that it is destroyed last: the panel pointer taken further down is
    // released while the engine still exists.
    testsupport::Headless game;
    eng::Engine& engine = game.engine();
    app::datasource::local::load();
    app::model::tutorial::read("stage1");  // straight to the top screen, no tutorial
    game::start(engine, {});
    engine.runFor(500);
    const nlohmann::json record = {{"mode", "timeattack"}};
    engine.scenes().gotoScene(names::STAGE, {"fade", 0, record});
    engine.runFor(1500);
    // The cast gives null if the scene is absent or of another type, and the ASSERT then ends the
    // test before the HUD is read.
    auto* stage = dynamic_cast<app::view::stage::StageScene*>(engine.scenes().getScene(names::STAGE));
    ASSERT_TRUE(stage);
    ASSERT_FALSE(engine.physics().isPaused());
    const eng::TimerId watch = manager::state().timerId;
    ASSERT_TRUE(engine.timers().isActive(watch));

    // The tap point is worked out from the laid-out button, so moving the button does not break
    // the test: edges at 280 and 310 would give 295.
    const eng::Bounds button = stage->hud().pauseButton->worldBounds();
    engine.input().injectTouch(eng::TouchPhase::began, 0, (button.xMin + button.xMax) / 2, (button.yMin + button.yMax) / 2);
    engine.input().injectTouch(eng::TouchPhase::ended, 0, (button.xMin + button.xMax) / 2, (button.yMin + button.yMax) / 2);
    engine.runFrames(2);
    auto panel = pausePanelIn(stage->view());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->stageParams(), record);
    EXPECT_TRUE(engine.physics().isPaused());
    EXPECT_TRUE(engine.timers().isActive(watch)) << "the hero watch runs on under the pause";

    // Drops the stage entry made above, so the list below holds only the changes that retry
    // causes.
    engine.trace().clear();
    panel->retry();
    // Checked before the engine runs again: the watch has to stop within retry() itself, not when
    // the scene changes.
    EXPECT_FALSE(engine.timers().isActive(watch));
    engine.runFor(1500);
    std::vector<std::string> scenes;
    for (const auto& line : engine.trace().linesOf("scene")) {
        scenes.push_back(line["name"]);
        // Both changes must carry the same record, which shows that the restart scene hands it on
        // unaltered.
        EXPECT_EQ(line["params"], record);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{names::RESTART, names::STAGE}));
    EXPECT_FALSE(engine.physics().isPaused());
    EXPECT_TRUE(engine.timers().isActive(manager::state().timerId)) << "a new play's watch";
    // Without this the state could still hold the id from the first play.
    EXPECT_NE(manager::state().timerId, watch);
}

}  // namespace
