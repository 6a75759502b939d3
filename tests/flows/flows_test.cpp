// The whole game started as the binary starts it, headless: panels belong to the screen they were
// opened in, a panel button opens one panel, the back key and focus loss act on what is on top,
// and a paused play stands still.
#include <gtest/gtest.h>

#include <string>

#include "app/common/panels.hpp"
#include "app/component/block/block.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/ui/rotationbtn.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/physics.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"
#include "main.hpp"
#include "support/headless.hpp"

namespace {

namespace names = app::view::names;
namespace panels = app::common::panels;
namespace manager = app::component::block::manager;

// Boots the full game on a headless engine for each test and drives it as a player would, through
// injected touches and keys. SetUp starts the game and waits for the top screen. From there the
// helpers inject an event or change the scene and then advance the engine, since nothing reacts
// until frames run. The tests read the outcome from shared state: the panel stack, the block
// manager's state, the audio channel and the trace.
class Flows : public ::testing::Test {
protected:
    void SetUp() override {
        // This state lives outside the engine, so a new Headless does not clear it; it is reset
        // both before the start and after the teardown.
        app::component::ui::rotationbtn::reset();
        game_ = std::make_unique<testsupport::Headless>();
        app::model::tutorial::markRead("stage1");
        app::model::user::saveLevelStar(1, 1);
        game::start(engine(), {});
        engine().runFor(1500);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(current(), names::TOP);
    }
    void TearDown() override {
        game_.reset();
        app::component::ui::rotationbtn::reset();
    }
    eng::Engine& engine() { return game_->engine(); }
    std::string current() { return engine().scenes().getSceneName("current"); }
    // Runs one frame per phase, so began and ended are handled in separate frames and a tap costs
    // two.
    void touch(eng::TouchPhase phase, double x, double y) {
        engine().input().injectTouch(phase, 0, x, y);
        engine().runFrames(1);
    }
    void tap(double x, double y) {
        touch(eng::TouchPhase::began, x, y);
        touch(eng::TouchPhase::ended, x, y);
    }
    void key(const char* name, eng::KeyPhase phase) {
        engine().input().injectKey(name, phase);
        engine().runFrames(1);
    }
    void back() {
        key("back", eng::KeyPhase::down);
        key("back", eng::KeyPhase::up);
    }
    // The fade takes 0 ms, yet the engine still runs for settleMs so that the new scene is up
    // before the caller looks at it.
    void go(const char* scene, nlohmann::json params = nlohmann::json::object(), double settleMs = 1500) {
        engine().scenes().gotoScene(scene, {"fade", 0, std::move(params)});
        engine().runFor(settleMs);
    }
    // Counts over the whole trace since the engine started, so callers compare against an earlier
    // count. Lines without a kind read as an empty string.
    int traced(const std::string& kind) {
        int n = 0;
        for (const auto& line : engine().trace().lines()) n += line.value("kind", "") == kind;
        return n;
    }
    bool musicPlaying() { return engine().audio().isChannelPlaying(1); }

    // Held by pointer so that TearDown can destroy the engine before it resets the button state.
    std::unique_ptr<testsupport::Headless> game_;
};

TEST_F(Flows, APanelButtonOpensOnePanelHoweverQuicklyItIsTapped) {
    struct Case {
        const char* what;
        const char* scene;
        double x, y;
        const char* kind;
    };
    const Case cases[] = {
        {"settings on the top screen", names::TOP, 260, 430, "setting"},
        {"the face on the top screen", names::TOP, 160, 190, "collection"},
        {"the collection on the level select", names::SELECT_STAGE, 120, 40, "collection"},
    };
    // Each round ends with the panel closed by the back key, so the next case starts with no panel
    // of its own left open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        go(c.scene);
        touch(eng::TouchPhase::began, c.x, c.y);
        touch(eng::TouchPhase::ended, c.x, c.y);
        touch(eng::TouchPhase::began, c.x, c.y);  // the second tap comes within two frames
        touch(eng::TouchPhase::ended, c.x, c.y);
        engine().runFor(1000);
        EXPECT_EQ(panels::count(c.kind), 1);
        back();  // as its OK / close button
        engine().runFor(1000);
        EXPECT_EQ(panels::count(c.kind), 0);
        EXPECT_EQ(current(), c.scene) << "the back key closed the panel and left the screen alone";
        tap(c.x, c.y);
        engine().runFor(1000);
        EXPECT_EQ(panels::count(c.kind), 1) << "once closed, the button opens it again";
        back();
        engine().runFor(1000);
    }
}

// Two ways of leaving are tried: from a plain screen to another, and from one paused play straight
// into the next.
TEST_F(Flows, LeavingAScreenClosesEveryPanelOfIt) {
    tap(260, 430);  // settings
    engine().runFrames(2);
    ASSERT_EQ(panels::count("setting"), 1);
    go(names::SELECT_STAGE);  // however the screen is left
    EXPECT_FALSE(panels::anyOpen()) << "the settings stayed over the level select";

    go(names::STAGE, {{"mode", "level"}, {"level", 2}});
    tap(280, 40);  // the pause button
    ASSERT_EQ(panels::count("pause"), 1);
    ASSERT_TRUE(manager::state().paused);
    go(names::STAGE, {{"mode", "level"}, {"level", 3}});
    EXPECT_FALSE(panels::anyOpen()) << "the pause panel rode into the next play";
    // The panel, the manager's flag and the physics pause are separate states. If one outlived the
    // scene change, level 3 would begin frozen.
    EXPECT_FALSE(manager::state().paused);
    EXPECT_FALSE(engine().physics().isPaused());
}

TEST_F(Flows, APausedPlayNeitherSweatsNorEndsAndGoesOnWhenThePanelCloses) {
    go(names::STAGE, {{"mode", "challenge"}});
    auto hero = app::component::block::alive(manager::state().grumbo);
    ASSERT_TRUE(hero);
    tap(280, 40);
    ASSERT_EQ(panels::count("pause"), 1);
    // Taken after the pause, because the hero may already have sweated while the play was running.
    const int sweatBefore = traced("sweat");
    hero->setPos(60, 450);  // leaning out and below the fall line
    engine().runFor(3000);
    EXPECT_EQ(traced("sweat"), sweatBefore) << "the sweat blip under the pause panel";
    for (const auto& line : engine().trace().lines())
        EXPECT_NE(line.value("name", ""), "failure") << "a paused play ended";

    back();  // つづける
    engine().runFor(500);
    EXPECT_EQ(panels::count("pause"), 0);
    EXPECT_FALSE(manager::state().paused);
    bool failed = false;
    for (const auto& line : engine().trace().lines()) failed |= line.value("name", "") == "failure";
    // This also proves that the position was a losing one, so the missing failure above was due to
    // the pause and not to a harmless spot.
    EXPECT_TRUE(failed) << "once resumed, the watch sees the fall";
}

// Key down on "focus" means the app lost focus, and key up means it came back. The sound returns
// by itself, while a play stays paused.
TEST_F(Flows, LosingFocusPausesTheSoundAndARunningPlay) {
    ASSERT_TRUE(musicPlaying());
    key("focus", eng::KeyPhase::down);
    EXPECT_FALSE(musicPlaying()) << "the music plays on while the app is away";
    EXPECT_FALSE(panels::anyOpen()) << "no play, no pause panel";
    key("focus", eng::KeyPhase::up);
    EXPECT_TRUE(musicPlaying());

    go(names::STAGE, {{"mode", "level"}, {"level", 2}});
    key("focus", eng::KeyPhase::down);
    EXPECT_EQ(panels::count("pause"), 1);
    EXPECT_TRUE(manager::state().paused);
    key("focus", eng::KeyPhase::up);
    engine().runFor(500);
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(panels::count("pause"), 1) << "the play waits for the player's つづける";
    // A second loss while the panel is still open must not stack another one.
    key("focus", eng::KeyPhase::down);
    EXPECT_EQ(panels::count("pause"), 1) << "one pause panel";
}

}  // namespace
