// The pause panel: what it freezes, and its three ways out.
#include "app/component/panel/pause.hpp"
#include "app/view/stage_links.hpp"
#include "panel_fixture.hpp"

namespace {

using namespace panels;
namespace pause = app::component::panel::pause;
namespace manager = app::component::block::manager;

// Button centres on the screen: the panel sits at the centre (160, 240).
constexpr double kContinueY = 190, kRetryY = 240, kHomeY = 290;

class Pause : public PanelTest {};

// The probe has to be seen moving before the panel opens; otherwise the later check that it stands
// still would also pass on a probe that never moved.
TEST_F(Pause, FreezesTransitionsAndPhysicsButNotTimersUntilContinueHasFadedOut) {
    startProbe();
    const eng::TimerId watch = startWatch();
    ASSERT_TRUE(probeMoves());
    auto panel = pause::create(*view, {{"mode", "timeattack"}});

    // This reading comes before probeMoves() because two readings need time between them, and that
    // call is the only thing that can let the watch tick before the comparison.
    const int ticks = watchTicks;
    EXPECT_FALSE(probeMoves());
    EXPECT_GT(watchTicks, ticks) << "timers run on";

    tap(160, kContinueY);
    EXPECT_TRUE(panel->isClosing());
    EXPECT_TRUE(engine().timers().isActive(watch)) << "continue leaves the watch alone";
    engine().runFor(100);
    EXPECT_FALSE(probeMoves()) << "still frozen during the 200 ms fade";
    // 100 + 60 ms is only 160 of the 200 ms fade, so the rest has to come from tap() and
    // probeMoves(). Changing how long either runs shifts this check.
    engine().runFor(60);
    EXPECT_TRUE(panel->isRemoved());
    EXPECT_TRUE(probeMoves());
}

TEST_F(Pause, RetryCancelsTheWatchAtOnceAndRestartsWithTheSameRecord) {
    const nlohmann::json record = {{"mode", "level"}, {"level", 12}, {"isHard", true}, {"score", 0}};
    manager::state().timerId = startWatch();
    // The id is kept locally so that the check after the tap asks about this very watch, whatever
    // the manager's state holds by then.
    const eng::TimerId watch = manager::state().timerId;
    auto panel = pause::create(*view, record);

    tap(160, kRetryY);
    EXPECT_FALSE(engine().timers().isActive(watch));
    tap(160, kHomeY);  // the panel is closing: ignored
    engine().runFor(1000);

    const auto scenes = entered();
    // A count of one also proves that the tap on home added no second scene change. It is an
    // ASSERT because scenes[0] is read next.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].name, names::RESTART);
    EXPECT_EQ(scenes[0].params, record);
    EXPECT_TRUE(panel->isRemoved());
    EXPECT_FALSE(engine().physics().isPaused());
}

TEST_F(Pause, HomeLeadsToTheLevelSelectInLevelModeElseToTheTopWithOnlyTheLevel) {
    struct Case {
        nlohmann::json record;
        const char* scene;
        nlohmann::json params;
    };
    // Of the level record only the level survives: 37 goes on, score 500 and isHard do not. A null
    // level and an absent one both give an empty object, spelt out because a plain {} would be a
    // JSON null and compare unequal.
    const Case cases[] = {
        {{{"mode", "level"}, {"level", 37}, {"isHard", false}, {"score", 500}}, names::SELECT_STAGE, {{"level", 37}}},
        {{{"mode", "timeattack"}, {"level", nullptr}, {"score", 0}}, names::TOP, nlohmann::json::object()},
        {{{"mode", "challenge"}}, names::TOP, nlohmann::json::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.dump());
        // Each case needs a fresh game, since exactly one scene change is expected and those of
        // earlier cases would add to it.
        boot();
        manager::state().timerId = startWatch();
        const eng::TimerId watch = manager::state().timerId;
        pause::create(*view, c.record);
        tap(160, kHomeY);
        EXPECT_FALSE(engine().timers().isActive(watch));
        engine().runFor(1000);
        const auto scenes = entered();
        ASSERT_EQ(scenes.size(), 1u);
        EXPECT_EQ(scenes[0].name, c.scene);
        EXPECT_EQ(scenes[0].params, c.params);
    }
}

TEST_F(Pause, APanelRemovedWithItsSceneStillLetsTheWorldRunAgain) {
    startProbe();
    auto panel = pause::create(*view, {{"mode", "level"}, {"level", 3}});
    // No button is pressed here, so the unfreezing must hang on the panel's removal and not on one
    // of its three ways out.
    panel->removeSelf();
    EXPECT_TRUE(probeMoves());
}

TEST_F(Pause, LinkedStagesOpenThisPanel) {
    auto links = app::view::stage::tracedLinks();
    pause::linkStage(links);
    const nlohmann::json record = {{"mode", "level"}, {"level", 2}};
    links.openPausePanel(*view, record);
    // The panel is looked for as the last child, so an empty view has to stop the test before the
    // index becomes -1.
    ASSERT_GT(view->numChildren(), 0);
    auto panel = std::dynamic_pointer_cast<pause::PausePanel>(view->child(view->numChildren() - 1));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->stageParams(), record);
}

}  // namespace
