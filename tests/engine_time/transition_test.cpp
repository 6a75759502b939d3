/*
 * Checks how the transition service moves object properties over time, run frame by frame on a
 * headless engine at 1000/60 ms a frame. Each test starts transitions with to or from, advances
 * with runFrames, and compares the properties, callback counts and isActive with values worked out
 * by hand: 100 ms is six frames, so three frames are half way. Values in mid-flight are compared
 * with a tolerance, while end values must match exactly. Pausing, cancelling, lost targets and
 * chained transitions are covered too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eng/object.hpp"
#include "eng/transition.hpp"
#include "headless.hpp"

namespace {

using eng::TransitionId;
using eng::TransitionOptions;
using eng::TransitionService;

// Supplies a target, obj, inside parent under the engine's root, so a test can remove the target
// indirectly by removing its parent.
class TransitionTest : public engine_time::HeadlessTest {
protected:
    TransitionService& transitions = engine.transitions();
    std::shared_ptr<eng::Group> parent = std::make_shared<eng::Group>();
    std::shared_ptr<eng::Group> obj = std::make_shared<eng::Group>();

    void SetUp() override {
        HeadlessTest::SetUp();
        engine.root().insert(parent);
        parent->insert(obj);
    }
    // Options with just a duration and an easing, linear unless given, so that progress is
    // proportional to time and easy to work out.
    static TransitionOptions over(double ms, eng::easing::Fn fn = eng::easing::linear) {
        TransitionOptions o;
        o.time = ms;
        o.easing = fn;
        return o;
    }
};

TEST_F(TransitionTest, ReachesExactEndValuesWithEveryEasing) {
    const eng::easing::Fn fns[] = {eng::easing::linear, eng::easing::outQuad, eng::easing::inOutCubic,
                                   eng::easing::outExpo, eng::easing::inOutBack};
    for (auto fn : fns) {
        obj->x = 0.1;
        obj->alpha = 0.7;
        // 0.1 + (0.3 - 0.1) * 1 is not 0.3 in doubles: the end must be written, not computed.
        transitions.to(obj, {{"x", 0.3}, {"alpha", 0.1}}, over(250, fn));
        // 250 ms is 15 frames; the 16th leaves a margin, so each easing has finished before the
        // next one resets the object.
        runFrames(16);
        EXPECT_EQ(obj->x, 0.3);
        EXPECT_EQ(obj->alpha, 0.1);
    }
    EXPECT_EQ(transitions.activeCount(), 0u);
}

TEST_F(TransitionTest, InterpolatesFromTheValueAtTheStartAfterTheDelay) {
    obj->y = 0;
    int starts = 0;
    TransitionOptions o = over(200);
    o.delay = 100;
    o.onStart = [&](eng::DisplayObject&) { ++starts; };
    transitions.to(obj, {{"y", 100}}, o);
    runFrames(3);  // 50 ms: still waiting
    obj->y = 20;   // moved during the delay: the transition starts from here
    runFrames(3);  // 100 ms: starts
    EXPECT_EQ(starts, 1);
    // The frame that ends the delay calls onStart but makes no progress yet, so y is still the 20
    // it was moved to.
    EXPECT_DOUBLE_EQ(obj->y, 20);
    runFrames(6);  // 200 ms: half way
    // 100 of the 200 ms have passed since the start: 20 + (100 - 20) * 0.5 = 60. Starting from the
    // value at the call, 0, would give 50.
    EXPECT_NEAR(obj->y, 60, 1e-9);
    runFrames(6);
    EXPECT_EQ(obj->y, 100);
    EXPECT_EQ(starts, 1);
}

TEST_F(TransitionTest, OnCompleteRunsOnceWithTheTarget) {
    std::vector<eng::DisplayObject*> completed;
    TransitionOptions o = over(50);
    o.onComplete = [&](eng::DisplayObject& target) { completed.push_back(&target); };
    TransitionId id = transitions.to(obj, {{"rotation", 90}}, o);
    // 50 ms needs three frames, so after two the transition is still running.
    runFrames(2);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(transitions.isActive(id));
    runFrames(10);
    EXPECT_EQ(completed, (std::vector<eng::DisplayObject*>{obj.get()}));
    EXPECT_FALSE(transitions.isActive(id));
}

TEST_F(TransitionTest, ZeroTimeAppliesAtTheNextUpdate) {
    int completed = 0;
    TransitionOptions o = over(0);
    o.onComplete = [&](eng::DisplayObject&) { ++completed; };
    transitions.to(obj, {{"xScale", 2}}, o);
    // The call itself changes nothing, even with no time to wait; the value is written and
    // onComplete runs in the next frame.
    EXPECT_EQ(obj->xScale, 1);
    runFrames(1);
    EXPECT_EQ(obj->xScale, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TransitionTest, CancelStopsWhereItStandsWithoutCompleting) {
    auto other = std::make_shared<eng::Group>();
    parent->insert(other);
    int completed = 0;
    TransitionOptions o = over(100);
    o.onComplete = [&](eng::DisplayObject&) { ++completed; };
    // All four share one completion counter, so the final count of 1 shows that only d, the one
    // not cancelled, completed.
    TransitionId a = transitions.to(obj, {{"x", 100}}, o);
    TransitionId b = transitions.to(other, {{"x", 100}}, o);
    TransitionId c = transitions.to(other, {{"y", 100}}, o);
    TransitionId d = transitions.to(obj, {{"y", 100}}, o);
    runFrames(3);
    transitions.cancel(a);
    transitions.cancel(a);  // twice is harmless
    transitions.cancel(std::vector<TransitionId>{b, c});
    // Read after the cancel, so the check covers the value staying put from then on, rather than
    // jumping to 100 or back to 0.
    const double xAtCancel = obj->x;
    runFrames(10);
    EXPECT_EQ(obj->x, xAtCancel);
    EXPECT_NEAR(other->x, 50, 1e-9);
    EXPECT_NEAR(other->y, 50, 1e-9);
    EXPECT_EQ(obj->y, 100);  // the one left alone finished
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(transitions.isActive(d));
}

TEST_F(TransitionTest, CancelAllOfATargetLeavesOthers) {
    auto other = std::make_shared<eng::Group>();
    transitions.to(obj, {{"x", 100}}, over(100));
    transitions.to(obj, {{"alpha", 0}}, over(100));
    TransitionId kept = transitions.to(other, {{"x", 100}}, over(100));
    // Comes before any frame has run, so x and alpha must keep their initial 0 and 1.
    transitions.cancelAllOf(obj.get());
    runFrames(10);
    EXPECT_EQ(obj->x, 0);
    EXPECT_EQ(obj->alpha, 1);
    EXPECT_EQ(other->x, 100);
    // Inactive because it finished: ten frames exceed its 100 ms.
    EXPECT_FALSE(transitions.isActive(kept));
}

TEST_F(TransitionTest, PausedTransitionsKeepTheirProgress) {
    TransitionId a = transitions.to(obj, {{"x", 100}}, over(100));
    runFrames(3);  // 50 %
    transitions.pauseAll();
    EXPECT_TRUE(transitions.isActive(a));
    runFrames(30);
    EXPECT_NEAR(obj->x, 50, 1e-9);
    transitions.resumeAll();
    runFrames(1);
    // One frame after resuming adds a sixth of the way, 50 + 16.7; had the 30 paused frames
    // counted, x would already be 100.
    EXPECT_NEAR(obj->x, 50 + 100.0 / 6, 1e-9);
    EXPECT_TRUE(transitions.pause(a));
    EXPECT_FALSE(transitions.pause(a));
    runFrames(5);
    EXPECT_TRUE(transitions.resume(a));
    // 3 + 1 + 2 running frames make the full 100 ms, so x lands exactly on the end value.
    runFrames(2);
    EXPECT_EQ(obj->x, 100);
}

TEST_F(TransitionTest, GoneOrRemovedTargetEndsSilently) {
    auto loose = std::make_shared<eng::Group>();
    int completed = 0;
    TransitionOptions o = over(100);
    o.onComplete = [&](eng::DisplayObject&) { ++completed; };
    TransitionId removed = transitions.to(obj, {{"x", 100}}, o);
    TransitionId gone = transitions.to(loose, {{"x", 100}}, o);
    runFrames(2);
    // Takes obj out of the tree along with its parent, although the fixture still holds both. The
    // next line instead destroys the other target.
    parent->removeSelf();
    loose.reset();
    const double x = obj->x;
    runFrames(10);
    EXPECT_EQ(obj->x, x);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(transitions.isActive(removed));
    EXPECT_FALSE(transitions.isActive(gone));
}

TEST_F(TransitionTest, FromJumpsToTheGivenValuesAndReturns) {
    obj->alpha = 0.8;
    TransitionOptions o = over(100);
    o.delay = 50;
    transitions.from(obj, {{"alpha", 0}}, o);
    EXPECT_EQ(obj->alpha, 0);  // hidden during the delay already
    runFrames(6);
    // The delay uses three of the six frames; the other three are 50 of 100 ms, half way from 0
    // back to the original 0.8.
    EXPECT_NEAR(obj->alpha, 0.4, 1e-9);
    runFrames(6);
    EXPECT_EQ(obj->alpha, 0.8);
}

TEST_F(TransitionTest, UnknownPropertyIsSkippedAndTheRestMoves) {
    transitions.to(obj, {{"noSuchThing", 5}, {"x", 10}}, over(50));
    runFrames(5);
    EXPECT_EQ(obj->x, 10);
    // A null target is refused with noTransition instead of an id.
    EXPECT_EQ(transitions.to(nullptr, {{"x", 1}}), eng::noTransition);
}

TEST_F(TransitionTest, ChainedTransitionFromOnCompleteStartsNextFrame) {
    TransitionOptions first = over(50);
    first.onComplete = [&](eng::DisplayObject& target) {
        // The callback gets a reference while to needs a shared pointer, hence shared_from_this.
        transitions.to(target.shared_from_this(), {{"y", 30}}, over(0));
    };
    transitions.to(obj, {{"x", 10}}, first);
    runFrames(3);
    EXPECT_EQ(obj->x, 10);
    // The first transition ends on frame 3 and starts the second there. Even with no duration,
    // that one is not applied until frame 4.
    EXPECT_EQ(obj->y, 0);
    runFrames(1);
    EXPECT_EQ(obj->y, 30);
}

}  // namespace
