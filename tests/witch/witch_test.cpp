// The witch: hanging the hero at the start, letting go, and the rescue with its hold.
#include "../block_manager/play_fixture.hpp"
#include "eng/transition.hpp"

namespace {

using namespace playtest;

// The counts assume 60 frames a second: 5200 ms is 5.2 x 60 = 312 frames. They have to follow the
// durations used by the game.
constexpr int kLiftFrames = 60;    // 1000 ms
constexpr int kTapsFrames = 120;   // 2000 ms of hold
constexpr int kLimitFrames = 312;  // 5200 ms of hold
constexpr int kMoveFrames = 36;    // 600 ms

// The parameter goes to the PlayTest constructor as the screen height; expected positions subtract
// margin() so that they hold on both screens.
class Rescue : public PlayTest, public ::testing::WithParamInterface<int> {
protected:
    Rescue() : PlayTest(GetParam()) {}

    /// A time attack play whose hero falls below the line; returns the frame of the fall.
    long long fall() {
        manager::init("timeattack");
        manager::createBottom(*stack, 4);
        manager::createStar({.group = *stack, .charId = 1});
        witch = manager::createWitch(*stack);
        engine->runFrames(1);
        // Switched on by hand so that its clearing 60 frames later can be seen. The hero is moved
        // only after a first frame has run, and the frame after the move is the one that notices
        // the fall.
        state().canSuccess = true;
        hero->place(200, 430);
        engine->runFrames(1);
        return engine->frame();
    }
    double margin() const { return app::common::screen::getHeightDiffHalf(); }
    void tapScreen() { engine->bus().trigger("tap-screen"); }
    bool watchPaused() const { return engine->timers().isPaused(manager::state().timerId); }
    int sweepers() const {
        int n = 0;
        for (auto& c : stack->children()) n += c->name == "sweeper";
        return n;
    }

    block::WitchPtr witch;
};

TEST_P(Rescue, LiftsTheHeroAboveTheScreenAndHoldsItUntilATapAfterTwoSeconds) {
    const long long fell = fall();
    ASSERT_EQ(events("rescue").size(), 1u);
    EXPECT_EQ(firstFrameOf("rescue"), fell);
    EXPECT_EQ(timesPlayed("fall02"), 1);
    EXPECT_TRUE(watchPaused());
    EXPECT_TRUE(events("failure").empty());

    // Stops one frame short of the lift, which pins the change to frame 60 exactly.
    engine->runFrames(kLiftFrames - 1);
    EXPECT_TRUE(state().canSuccess);
    EXPECT_DOUBLE_EQ(hero->getBodyPos(), 430) << "out of sight for a second";
    engine->runFrames(1);
    EXPECT_FALSE(state().canSuccess) << "cleared 1000 ms after the fall";
    EXPECT_DOUBLE_EQ(hero->getBodyX(), 160);
    EXPECT_DOUBLE_EQ(hero->getBodyPos(), -140 - margin()) << "just lifted";
    EXPECT_DOUBLE_EQ(witch->x, 160);
    EXPECT_DOUBLE_EQ(witch->y, -20 - margin());
    EXPECT_EQ(sweepers(), 1);
    const double heldAt = hero->getBodyPos();
    engine->runFrames(10);
    EXPECT_NEAR(hero->getBodyPos(), heldAt + 12, 1e-9) << "sinks 1.2 a tick";
    // Brings the hold to 10 + 27 = 37 frames, one past the 600 ms after which the sweeper is gone.
    engine->runFrames(kMoveFrames - 9);
    EXPECT_EQ(sweepers(), 0);

    tapScreen();  // within the first 2000 ms of the hold: ignored
    EXPECT_TRUE(events("rescued").empty());
    EXPECT_TRUE(watchPaused());
    // 37 + 83 = 120 frames of hold, exactly the 2000 ms.
    engine->runFrames(kTapsFrames - kMoveFrames - 1);
    EXPECT_FALSE(watchPaused()) << "the watch runs again from 2000 ms of the hold";
    tapScreen();
    // The second tap comes in the same frame and must find no listener left, hence one event and
    // no observers.
    tapScreen();
    EXPECT_EQ(events("rescued").size(), 1u);
    EXPECT_EQ(engine->bus().observerCount("tap-screen"), 0u);
    const double dropped = hero->getBodyPos();
    engine->runFrames(5);
    EXPECT_EQ(hero->getBodyPos(), dropped) << "no longer held";
    // Runs past the point where the hold would have timed out, so a limit timer left alive would
    // show as a second event.
    engine->runFrames(kLimitFrames);
    EXPECT_EQ(events("rescued").size(), 1u);
}

TEST_P(Rescue, WithoutATapTheHoldEndsByItselfOnce) {
    const long long fell = fall();
    // The 60 frames after the limit leave room for a repeated event to appear.
    engine->runFrames(kLiftFrames + kLimitFrames + 60);
    ASSERT_EQ(events("rescued").size(), 1u);
    EXPECT_EQ(firstFrameOf("rescued"), fell + kLiftFrames + kLimitFrames);
    EXPECT_FALSE(watchPaused());
    tapScreen();
    const double y = hero->getBodyPos();
    engine->runFrames(5);
    EXPECT_EQ(events("rescued").size(), 1u);
    EXPECT_EQ(hero->getBodyPos(), y);
}

TEST_P(Rescue, AHeroRemovedDuringTheRescueEndsItQuietly) {
    // Removes the hero at frame 30, during the lift, at 70, while taps are still ignored, and at
    // 190, when a tap would end the hold.
    for (int removeAfter : {kLiftFrames / 2, kLiftFrames + 10, kLiftFrames + kTapsFrames + 10}) {
        engine->trace().clear();
        fall();
        engine->runFrames(removeAfter);
        hero->removeSelf();
        tapScreen();
        engine->runFrames(kLiftFrames + kLimitFrames);
        EXPECT_TRUE(events("rescued").empty()) << removeAfter;
        EXPECT_EQ(engine->bus().observerCount("tap-screen"), 0u) << removeAfter;
        // fall() builds into the stack, so the next round needs an empty one.
        stack->removeSelf();
        stack = eng::newGroup(engine->root());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Rescue, ::testing::Values(480, 568),
                         [](const auto& info) { return "height" + std::to_string(info.param); });

class Hang : public PlayTest {
protected:
    Hang() {
        // Set before createStar, so that the setting is in force when the hero is made.
        heroBodies = true;
        manager::init("challenge");
        manager::createStar({.group = *stack, .charId = 1});
        witch = manager::createWitch(*stack);
    }
    block::WitchPtr witch;
};

TEST_F(Hang, StartHangsTheHeroAndLiftsTheInvisibleWitch) {
    manager::startGrumbo();
    EXPECT_TRUE(witch->jointed);
    EXPECT_EQ(witch->alpha, 0);
    EXPECT_EQ(engine->physics().jointCount(), 2);  // the fake hero's neck and the rope
    engine->runFrames(kMoveFrames + 2);
    EXPECT_DOUBLE_EQ(witch->x, 160);
    EXPECT_DOUBLE_EQ(witch->y, 120);
    engine->runFrames(60);
    EXPECT_DOUBLE_EQ(witch->x, 160) << "no sway outside level mode";

    manager::releaseGrumbo();
    EXPECT_FALSE(witch->jointed);
    engine->runFrames(kMoveFrames + 2);
    EXPECT_EQ(engine->physics().jointCount(), 1);
    EXPECT_DOUBLE_EQ(witch->y, 100);
    // The count of running transitions shows that a second release starts no new move, which the
    // witch's y alone might hide.
    const auto transitions = engine->transitions().activeCount();
    manager::releaseGrumbo();  // the hero already hangs free: nothing changes
    EXPECT_EQ(engine->transitions().activeCount(), transitions);
    engine->runFrames(10);
    EXPECT_DOUBLE_EQ(witch->y, 100);
}

TEST_F(Hang, KnockingABlockDuringTheStartMoveCancelsItAndDropsTheHero) {
    // Without gravity the block stays at (100, 400), where the touch aims.
    engine->physics().setGravity(0, 0);
    manager::create({.id = 1, .group = *stack, .backGroup = back.get(), .x = 100, .y = 400});
    manager::startTutorialGrumbo(*stack);
    // Copied now because the id in the state is reset when the move is cancelled.
    const eng::TransitionId move = state().witchTransId;
    touchBegan(100, 400);
    double highest = witch->y;
    // 13 frames are about 217 ms: past the 200 ms delay of the knock, yet well inside the 36
    // frames of the move.
    for (int i = 0; i < 13; ++i) engine->runFrames(1);
    EXPECT_FALSE(witch->jointed) << "the knock 200 ms later drops the hero";
    EXPECT_FALSE(engine->transitions().isActive(move));
    EXPECT_EQ(state().witchTransId, eng::noTransition);
    // 108 frames give a move that was still alive time to reach 120, which would lift highest over
    // the limit of 110.
    for (int i = 0; i < kMoveFrames * 3; ++i) {
        engine->runFrames(1);
        highest = std::max(highest, witch->y);
    }
    EXPECT_LT(highest, 110) << "the move to 120 was cut short";
    EXPECT_DOUBLE_EQ(witch->y, 100);
    EXPECT_DOUBLE_EQ(witch->x, 160) << "the sway waits for an arrival that never came";
}

TEST_F(Hang, InLevelModeTheWitchSwaysOnceItHasArrived) {
    manager::startTutorialGrumbo(*stack);
    engine->runFrames(kMoveFrames + 1);
    double least = witch->x, most = witch->x;
    for (int i = 0; i < 200; ++i) {
        engine->runFrames(1);
        least = std::min(least, witch->x);
        most = std::max(most, witch->x);
    }
    EXPECT_LT(least, 158);
    EXPECT_GT(most, 159.9);
    EXPECT_GT(least, 150) << "a gentle sway of a few units";
}

class Sweep : public PlayTest {};

TEST_F(Sweep, TheSweeperShovesTheTopOfTheStackAside) {
    manager::init("challenge");
    manager::createBottom(*stack, 4);
    for (int set = 1; set <= 3; ++set)
        manager::createSet({.group = *stack, .backGroup = *back, .setId = set, .blockKinds = 8});
    auto witch = manager::createWitch(*stack);
    engine->runFor(2000);  // the stack settles
    // Counts blocks above y = 306 and between x = 48 and x = 264, so a block pushed out sideways
    // or fallen lower no longer counts even if it still exists.
    auto onTopOfTheStack = [this] {
        int n = 0;
        for (auto& b : blocks()) n += b->y < 306 && b->x > 48 && b->x < 264;
        return n;
    };
    ASSERT_GT(onTopOfTheStack(), 0);
    const auto total = blocks().size();
    witch->removeBlock();
    engine->runFor(1000);
    EXPECT_EQ(onTopOfTheStack(), 0);
    // The division rounds down: of 9 blocks, at least 5 must be left.
    EXPECT_GT(blocks().size(), total / 2) << "only the top is cleared";
}

class Video : public PlayTest {};

TEST_F(Video, CompleteVideoRescuesOnlyWhenAWitchIsThereOncePerEngine) {
    engine->bus().trigger("complete-video");  // no play at all
    manager::init("level", 12);
    engine->bus().trigger("complete-video");  // a play without a witch
    EXPECT_TRUE(events("rescue").empty());

    // A handler added twice would give two rescues for one trigger, and one lost with the old
    // engine would give none in the second run.
    for (int run = 0; run < 2; ++run) {
        if (run == 1) restartEngine();
        manager::init("level", 12);
        manager::createStar({.group = *stack, .charId = 1});
        manager::createWitch(*stack);
        engine->runFrames(1);
        state().canSuccess = true;
        engine->bus().trigger("complete-video");
        EXPECT_EQ(events("rescue").size(), 1u) << "run " << run;
        EXPECT_TRUE(engine->timers().isPaused(state().timerId));
        engine->runFrames(kLiftFrames);
        EXPECT_FALSE(state().canSuccess);
    }
}

}  // namespace
