// The result scene after a failure, and the restart scene that re-enters the stage.
#include <gtest/gtest.h>

#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/restart.hpp"
#include "app/view/result.hpp"
#include "game_fixture.hpp"

namespace names = app::view::names;
using nlohmann::json;

namespace {

// Both buttons stand on this row: try again at x 80 and return at 240, or try again alone at 160.
constexpr double kButtonY = 400;
constexpr const char* kTapSound = "se_menu_01";

class ResultScene : public screens::GameTest {
protected:
    // Enters without a fade and runs two frames, so checks made right after it see the scene as it
    // first appears. The reference is to the engine's own scene object, which the caller does not
    // own.
    app::view::result::ResultScene& fail(json record) {
        enter(names::RESULT, std::move(record));
        auto* scene = dynamic_cast<app::view::result::ResultScene*>(engine().scenes().getScene(names::RESULT));
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    // Carries score and percent besides the mode, level and difficulty, so the tests can see that
    // trying again drops the first two.
    static json levelFailure(int level) {
        return {{"score", 120}, {"mode", "level"}, {"isHard", false}, {"level", level}, {"percent", 0.4}};
    }
};

TEST_F(ResultScene, BeforeAnyClearOnlyTryAgainShowsInTheMiddle) {
    auto& scene = fail(levelFailure(1));
    EXPECT_DOUBLE_EQ(scene.retryBtn()->x, 160);
    EXPECT_DOUBLE_EQ(scene.homeBtn()->alpha, 0);
    // The button is still in place with alpha 0, so this tap shows that being invisible also keeps
    // it from reacting.
    tap(240, kButtonY);  // where return stands once a level is cleared
    run(300);
    EXPECT_EQ(lastEntered().name, names::RESULT) << "the hidden return button took the tap";

    tap(160, kButtonY);
    run(300);
    EXPECT_EQ(lastEntered().name, names::STAGE);
    // Score 120 and percent 0.4 are gone: a new play gets only what it needs to start.
    EXPECT_EQ(lastEntered().params, (json{{"mode", "level"}, {"level", 1}, {"isHard", false}}));
    EXPECT_TRUE(playedSound(kTapSound));
}

TEST_F(ResultScene, OnceALevelIsClearedBothButtonsShow) {
    // A single star on one level is enough to bring out the return button, even though the failed
    // play was on another level.
    app::model::user::saveLevelStar(1, 1);
    auto& scene = fail(levelFailure(2));
    EXPECT_DOUBLE_EQ(scene.retryBtn()->x, 80);
    EXPECT_DOUBLE_EQ(scene.homeBtn()->x, 240);
    EXPECT_DOUBLE_EQ(scene.homeBtn()->alpha, 1);
    EXPECT_DOUBLE_EQ(scene.score(), 120);
    EXPECT_DOUBLE_EQ(scene.percent(), 0.4);
}

struct Return {
    const char* name;
    json record;
    const char* scene;
    json params;
};

TEST_F(ResultScene, ReturnLeadsToTheLevelSelectAtTheLevelOrToTheTop) {
    const Return cases[] = {
        {"level 37", levelFailure(37), names::SELECT_STAGE, {{"level", 37}}},
        {"hard level 5", {{"score", 0}, {"mode", "level"}, {"isHard", true}, {"level", 5}, {"percent", 0}},
         names::SELECT_STAGE, {{"level", 5}}},
        {"time attack", {{"score", 4321.5}, {"mode", "timeattack"}, {"isHard", false}, {"percent", 0.7}}, names::TOP,
         json::object()},
    };
    // Without a cleared level the return button would stay hidden and the taps at x 240 would do
    // nothing.
    app::model::user::saveLevelStar(1, 3);
    // All cases run in one game, each entering the result from wherever the last one led. The
    // checks therefore look at the last scene entered and not at a count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fail(c.record);
        run(700);
        tap(240, kButtonY);
        run(300);
        EXPECT_EQ(lastEntered().name, c.scene);
        EXPECT_EQ(lastEntered().params, c.params);
    }
}

TEST_F(ResultScene, TryAgainRestartsTheSameModeAndLevel) {
    app::model::user::saveLevelStar(1, 3);
    fail({{"score", 990}, {"mode", "timeattack"}, {"isHard", false}, {"percent", 1}});
    tap(80, kButtonY);
    run(300);
    EXPECT_EQ(lastEntered().name, names::STAGE);
    // A time attack record has no level, and none may be made up: the key must be absent, since a
    // null level would compare unequal.
    EXPECT_EQ(lastEntered().params, (json{{"mode", "timeattack"}, {"isHard", false}}));

    fail({{"score", 10}, {"mode", "level"}, {"isHard", true}, {"level", 8}, {"percent", 0.1}});
    tap(80, kButtonY);
    run(300);
    EXPECT_EQ(lastEntered().params, (json{{"mode", "level"}, {"level", 8}, {"isHard", true}}));
}

TEST_F(ResultScene, WhiteCoverFadesAwayOnceOnScreen) {
    auto& scene = fail(levelFailure(3));
    ASSERT_NE(scene.white(), nullptr);
    EXPECT_GT(scene.white()->alpha, 0.9);
    // The middle reading proves a gradual fade instead of a sudden drop; 650 ms after entry the
    // alpha has to be exactly 0.
    run(300);
    EXPECT_GT(scene.white()->alpha, 0.3);
    EXPECT_LT(scene.white()->alpha, 0.7);
    run(350);
    EXPECT_DOUBLE_EQ(scene.white()->alpha, 0);
}

TEST_F(ResultScene, EntryWithoutAModeKeepsTheLastOutcomeAndRebuildsTheButtons) {
    app::model::user::saveLevelStar(1, 3);
    auto& scene = fail(levelFailure(12));
    // Kept only to compare addresses; nothing reads through it after the buttons are rebuilt.
    auto* firstLayer = scene.uiLayer();
    enter(names::TOP, json::object());
    // With no mode in the parameters the scene falls back on the failure at level 12, which it
    // must have kept while the top screen was showing.
    enter(names::RESULT, json::object());
    EXPECT_NE(scene.uiLayer(), firstLayer);
    EXPECT_EQ(scene.view().indexOf(firstLayer), -1) << "the old buttons are still there";
    EXPECT_EQ(scene.level(), 12);
    EXPECT_EQ(scene.retryParams(), (json{{"mode", "level"}, {"level", 12}, {"isHard", false}}));
}

// Records when the restart scene came on screen, to time the stage's entry against it.
class TimedRestart : public app::view::restart::RestartScene {
public:
    explicit TimedRestart(double* shownAt) : shownAt_(shownAt) {}
    void show(eng::Phase phase, const json& params) override {
        // The time is noted before the base class runs, so it cannot be later than the start of
        // the wait being measured. Only the did phase counts, as show() is called for other phases
        // too.
        if (phase == eng::Phase::did) *shownAt_ = eng::current().now();
        RestartScene::show(phase, params);
    }

private:
    double* shownAt_;
};

TEST_F(ResultScene, RestartEntersTheStageWithItsParameters30msAfterItIsShown) {
    double shownAt = -1;
    // Takes the place of the restart scene registered by boot(), so it has to come before the
    // scene is entered.
    engine().scenes().registerScene(names::RESTART, [&] { return std::make_unique<TimedRestart>(&shownAt); });
    const json record = {{"mode", "level"}, {"level", 14}, {"isHard", true}};
    enter(names::RESTART, record, 400);  // the pause panel's retry
    // Goes frame by frame to stop in the very frame the scene appears; a longer run could pass the
    // 30 ms and miss the state checked next. The cap of 60 frames ends the loop if it never
    // appears.
    for (int frame = 0; frame < 60 && shownAt < 0; ++frame) engine().runFrames(1);
    ASSERT_GE(shownAt, 0) << "the restart scene never came on screen";
    EXPECT_EQ(lastEntered().name, names::RESTART) << "the stage must wait 30 ms";
    run(60);
    auto stage = lastEntered();
    ASSERT_EQ(stage.name, names::STAGE);
    EXPECT_EQ(stage.params, record);
    EXPECT_GE(stage.atMs - shownAt, 30);
    // Scene changes happen on frames, so the wait may overshoot a little: with a 16 ms frame, 30
    // to 62 ms would pass.
    EXPECT_LE(stage.atMs - shownAt, 30 + 2 * eng::Engine::frameMs);
}

}  // namespace
