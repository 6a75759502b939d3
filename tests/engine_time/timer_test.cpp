/*
 * Checks how the engine's timer service schedules callbacks, by stepping a headless engine and
 * comparing what fired with the frame counter. A frame lasts 1000/60 ms, about 16.7, so the
 * expected frame numbers are delays rounded up to whole frames. Tests register lambdas with
 * performWithDelay, advance time with runFrames, then read the locals those lambdas changed. The
 * cases cover repetition, pausing, cancelling from inside a callback, and timers tied to an owner
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/object.hpp"
#include "eng/timer.hpp"
#include "headless.hpp"

namespace {

using eng::TimerEvent;
using eng::TimerId;
using eng::TimerService;

class TimerTest : public engine_time::HeadlessTest {
protected:
    // Can be bound here because the base class, which holds the engine, is constructed before this
    // member.
    TimerService& timers = engine.timers();
    long long frame() const { return engine.frame(); }
};

// One row: a timer of ms and iterations is run for frames frames, and expected lists the frames it
// fires on, counted from its start.
struct FrameRuleCase {
    const char* what;
    double ms;
    int iterations;
    int frames;
    std::vector<long long> expected;
};

TEST_F(TimerTest, FiresAtMostOncePerFrameAndReArmsFromTheFiringTime) {
    // For 240 ms, 14 frames give 233.3 ms and 15 give 250, so frame 15 fires. Re-armed from 250 it
    // is due at 490, first passed by frame 30 at 500 ms.
    const FrameRuleCase cases[] = {
        {"15 ms repeating fires every frame", 15, 0, 5, {1, 2, 3, 4, 5}},
        {"-1 also repeats for ever", 15, -1, 3, {1, 2, 3}},
        {"240 ms repeating fires every 15th frame", 240, 0, 45, {15, 30, 45}},
        {"one-shot fires once, at the first frame past its delay", 100, 1, 30, {6}},
        {"0 ms one-shot waits for the next frame", 0, 1, 3, {1}},
        // Due times 20, 53.3, 86.7 (re-armed from each firing) rather than 20, 40, 60.
        {"re-arm from the firing frame, three iterations", 20, 3, 10, {2, 4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<long long> frames;
        // All rows share one engine whose frame counter keeps running, so frames are measured from
        // this row's start.
        const long long startFrame = frame();
        timers.performWithDelay(c.ms, [&](const TimerEvent&) { frames.push_back(frame() - startFrame); },
                                c.iterations);
        runFrames(c.frames);
        // Repeating timers would outlive the row and write to its frames vector after that has
        // gone out of scope.
        timers.cancelAll();
        EXPECT_EQ(frames, c.expected);
    }
}

TEST_F(TimerTest, EventCarriesCountAndIdAndFinishedTimerIsInactive) {
    std::vector<int> counts;
    TimerId seen = eng::noTimer;
    TimerId id = timers.performWithDelay(10, [&](const TimerEvent& e) {
        counts.push_back(e.count);
        seen = e.id;
    }, 3);
    EXPECT_TRUE(timers.isActive(id));
    runFrames(10);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(seen, id);
    EXPECT_FALSE(timers.isActive(id));
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimerTest, TimerMadeDuringFiringWaitsForTheNextFrame) {
    std::vector<long long> innerFrames;
    const long long start = frame();
    // The outer timer fires on frame 1 and adds one that is already due. Firing it in the same
    // pass would let a callback that re-creates itself with 0 ms loop without end.
    timers.performWithDelay(0, [&](const TimerEvent&) {
        timers.performWithDelay(0, [&](const TimerEvent&) { innerFrames.push_back(frame() - start); });
    });
    runFrames(1);
    EXPECT_TRUE(innerFrames.empty());
    runFrames(1);
    EXPECT_EQ(innerFrames, (std::vector<long long>{2}));
}

TEST_F(TimerTest, PauseKeepsTheRemainingTime) {
    long long firedAt = 0;
    const long long start = frame();
    TimerId id = timers.performWithDelay(100, [&](const TimerEvent&) { firedAt = frame() - start; });
    runFrames(3);  // 50 ms gone, 50 left
    EXPECT_TRUE(timers.pause(id));
    // Pausing twice reports false, and a paused timer still counts as active.
    EXPECT_FALSE(timers.pause(id));
    EXPECT_TRUE(timers.isActive(id));
    EXPECT_TRUE(timers.isPaused(id));
    runFrames(60);
    EXPECT_EQ(firedAt, 0);
    EXPECT_TRUE(timers.resume(id));  // at frame 63: due at 63 + 3 frames
    EXPECT_FALSE(timers.resume(id));
    runFrames(2);
    EXPECT_EQ(firedAt, 0);
    runFrames(1);
    EXPECT_EQ(firedAt, 66);
}

TEST_F(TimerTest, PauseAllAndResumeAll) {
    int fired = 0;
    timers.performWithDelay(15, [&](const TimerEvent&) { ++fired; }, 0);
    timers.performWithDelay(50, [&](const TimerEvent&) { ++fired; });
    timers.pauseAll();
    runFrames(10);
    EXPECT_EQ(fired, 0);
    timers.resumeAll();
    runFrames(3);
    // Paused before any frame ran, both timers keep their full delay: the 15 ms one fires on three
    // frames and the 50 ms one on the third, 3 + 1 = 4.
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, CancelFromCallbacksIsSafe) {
    std::vector<std::string> log;
    // The callbacks capture these by reference, so they see the ids assigned after the lambdas
    // were made.
    TimerId self = eng::noTimer, victim = eng::noTimer;
    self = timers.performWithDelay(15, [&](const TimerEvent& e) {
        log.push_back("self " + std::to_string(e.count));
        timers.cancel(self);
        timers.cancel(self);  // twice is harmless
        timers.cancel(victim);
    }, 0);
    // Due in the same pass, after the canceller: must not fire once cancelled.
    victim = timers.performWithDelay(15, [&](const TimerEvent&) { log.push_back("victim"); }, 0);
    TimerId later = timers.performWithDelay(15, [&](const TimerEvent&) {
        log.push_back("later");
        // Runs while this timer is itself firing, so the service must cope with its whole list
        // being cleared in mid-pass.
        timers.cancelAll();
    });
    runFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"self 1", "later"}));
    EXPECT_FALSE(timers.isActive(self));
    EXPECT_FALSE(timers.isActive(victim));
    timers.cancel(later);  // finished timer
    timers.cancel(12345);  // unknown id
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimerTest, TimerOfAGoneOwnerStopsItself) {
    auto owner = std::make_shared<eng::Group>();
    int repeating = 0, oneShot = 0;
    TimerId rep = timers.performWithDelay(15, [&](const TimerEvent&) { ++repeating; }, 0, owner);
    timers.performWithDelay(50, [&](const TimerEvent&) { ++oneShot; }, 1, owner);
    runFrames(2);
    // Drops the test's only reference after two firings. The one-shot was due on frame 3, so it
    // must never run.
    owner.reset();
    runFrames(5);
    EXPECT_EQ(repeating, 2);
    EXPECT_EQ(oneShot, 0);
    EXPECT_FALSE(timers.isActive(rep));
    EXPECT_EQ(timers.pendingCount(), 0u);
}

TEST_F(TimerTest, TimerOfARemovedOwnerStopsItself) {
    auto parent = std::make_shared<eng::Group>();
    auto owner = std::make_shared<eng::Group>();
    parent->insert(owner);
    int repeating = 0, oneShot = 0;
    TimerId rep = timers.performWithDelay(15, [&](const TimerEvent&) { ++repeating; }, 0, owner);
    timers.performWithDelay(50, [&](const TimerEvent&) { ++oneShot; }, 1, owner);
    runFrames(1);
    // The parent was never put under the engine's root, yet the timer fired on frame 1: it is the
    // removal that stops it, not being outside the tree.
    parent->removeSelf();  // the owner goes with its parent, though it is still alive
    runFrames(5);
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(oneShot, 0);
    EXPECT_FALSE(timers.isActive(rep));
}

}  // namespace
