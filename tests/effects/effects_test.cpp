/*
 * Runs six timed effects on one small rectangle and checks how it moves, turns or scales over a
 * counted number of frames. A run call starts an effect and hands back an optional handle, empty
 * when nothing was started, which stop then takes dereferenced. The tests advance time through
 * runFrames, so expected angles and positions follow from frame counts instead of a wall clock.
 * Values are read while an effect runs and again after stop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/component/effect/drift.hpp"
#include "app/component/effect/fan.hpp"
#include "app/component/effect/munu.hpp"
#include "app/component/effect/piston.hpp"
#include "app/component/effect/pulse.hpp"
#include "app/component/effect/swing.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/timer.hpp"
#include "support/headless.hpp"

namespace {
namespace fx = app::component::effect;

// Fields not set here keep their defaults. The speeds are optional because a missing speed differs
// from zero: a zero still starts a drift, nullopt does not.
fx::drift::Options toward(double tx, double ty, std::optional<double> sx, std::optional<double> sy,
                         double time = 1800) {
    fx::drift::Options o;
    o.targetX = tx;
    o.targetY = ty;
    o.speedX = sx;
    o.speedY = sy;
    o.time = time;
    return o;
}

class Effects : public ::testing::Test {
protected:
    testsupport::Headless headless;
    // Members are built in declaration order, so headless must stay above engine and engine above
    // box.
    eng::Engine& engine = headless.engine();
    std::shared_ptr<eng::Rect> box = eng::newRect(engine.root(), 100, 200, 10, 10);
};

TEST_F(Effects, NothingStartsWithoutAnObject) {
    EXPECT_FALSE(fx::swing::run(nullptr));
    EXPECT_FALSE(fx::munu::run(nullptr));
    EXPECT_FALSE(fx::fan::run(nullptr, 2));
    EXPECT_FALSE(fx::piston::run(nullptr));
    EXPECT_FALSE(fx::pulse::run(nullptr));
    EXPECT_FALSE(fx::drift::run(nullptr, toward(1, 1, 0, 0)));
    fx::fan::pause(std::nullopt);
    fx::fan::restart(std::nullopt);
}

TEST_F(Effects, SwingMovesAndStopRestoresTheStartingRotation) {
    auto h = fx::swing::run(box, 900, 0, 8);
    engine.runFrames(10);
    EXPECT_GT(std::abs(box->rotation), 1.0);
    EXPECT_LE(std::abs(box->rotation), 8.0 + 1e-9);
    fx::swing::stop(*h);
    EXPECT_EQ(box->rotation, 0);
    // More frames after stop show that the timer is gone too, as a live one would turn the box
    // again.
    engine.runFrames(5);
    EXPECT_EQ(box->rotation, 0);
}

TEST_F(Effects, MunuWidensWhileItFlattensAndStopRestoresBothScales) {
    // Unequal scales other than 1 make a stop that simply reset both to 1 fail.
    box->xScale = 2;
    box->yScale = 0.5;
    auto h = fx::munu::run(box, 900, 0, 1.5, 1.5);
    engine.runFrames(8);  // a quarter period or so: sin > 0
    EXPECT_GT(box->xScale, 2);
    EXPECT_LT(box->yScale, 0.5);
    fx::munu::stop(*h);
    EXPECT_EQ(box->xScale, 2);
    EXPECT_EQ(box->yScale, 0.5);
}

TEST_F(Effects, FanSpinsOncePerTickAndPausesAndRestarts) {
    auto h = fx::fan::run(box, 2);
    engine.runFrames(60);  // a 30 ms tick on 1000/60 ms frames fires every second frame
    // 60 frames last 1000 ms and give about 30 ticks of 2 degrees, so 60; the tolerance is one
    // tick.
    EXPECT_NEAR(box->rotation, 60, 2);
    fx::fan::pause(h);
    const double paused = box->rotation;
    engine.runFrames(10);
    EXPECT_EQ(box->rotation, paused);
    fx::fan::restart(h);
    engine.runFrames(60);
    EXPECT_NEAR(box->rotation, paused + 60, 2);
    fx::fan::stop(*h);
    EXPECT_EQ(box->rotation, 0);
}

TEST_F(Effects, PistonSwingsAroundItsStartAndStaysStillWithoutSpeed) {
    auto h = fx::piston::run(box, 0.005, 0, -0.3, 0);
    double minX = box->x, maxX = box->x;
    // Stepping one frame at a time lets minX and maxX catch the turning points.
    for (int i = 0; i < 400; ++i) {
        engine.runFrames(1);
        minX = std::min(minX, box->x);
        maxX = std::max(maxX, box->x);
        EXPECT_EQ(box->y, 200);
    }
    // v / sqrt(k) = 0.3 / 0.0707: about 4 units each way.
    EXPECT_NEAR(maxX - 100, 4.2, 0.6);
    EXPECT_NEAR(100 - minX, 4.2, 0.6);
    fx::piston::stop(*h);
    EXPECT_EQ(box->x, 100);

    // Zero speeds at the starting point give no displacement for the factors 7 and 3 to act on.
    auto still = fx::piston::run(box, 7, 3, 0, 0);
    engine.runFrames(30);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(box->y, 200);
    fx::piston::stop(*still);
}

TEST_F(Effects, PulseBreathesAroundItsStartScaleKeepingTheRatio) {
    box->xScale = 1;
    box->yScale = 2;
    auto h = fx::pulse::run(box, 0.005, 0.996);
    double lo = 1, hi = 1;
    for (int i = 0; i < 400; ++i) {
        engine.runFrames(1);
        lo = std::min(lo, box->xScale);
        hi = std::max(hi, box->xScale);
        EXPECT_NEAR(box->yScale / box->xScale, 2, 1e-9);
    }
    EXPECT_LT(lo, 0.97);
    EXPECT_GT(hi, 1.0);
    EXPECT_LT(hi, 1.1);
    fx::pulse::stop(*h);
    EXPECT_EQ(box->xScale, 1);
    EXPECT_EQ(box->yScale, 1);
}

TEST_F(Effects, DriftOf400CallsBackAfter14TicksExactlyOnTarget) {
    int ticks = 0, calls = 0;
    auto counter = engine.timers().performWithDelay(15, [&](const eng::TimerEvent&) { ++ticks; }, 0);
    box->xScale = box->yScale = 0.5;
    auto opts = toward(120, 300, 0, -10, 400);
    // This is a factor on the current scale: 0.5 * 0.4 gives the 0.2 checked below.
    opts.scale = 0.4;
    opts.acceleration = 1;
    opts.callback = [&] {
        ++calls;
        EXPECT_EQ(ticks, 14);  // our counter was made first and fires first in the frame
    };
    auto h = fx::drift::run(box, opts);
    ASSERT_TRUE(h);
    // Running well past the 14 ticks would let a second callback show up in calls.
    engine.runFrames(30);
    engine.timers().cancel(counter);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box->x, 120);
    EXPECT_EQ(box->y, 300);
    EXPECT_DOUBLE_EQ(box->xScale, 0.2);
    EXPECT_DOUBLE_EQ(box->yScale, 0.2);
}

TEST_F(Effects, DriftWithoutARequiredOptionLeavesTheObjectAlone) {
    EXPECT_FALSE(fx::drift::run(box, toward(1, 2, 3, std::nullopt)));
    engine.runFrames(5);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(box->y, 200);
}

TEST_F(Effects, StopOnADriftLeavesTheObjectWhereItIs) {
    auto h = fx::drift::run(box, toward(0, 0, 5, 5));
    engine.runFrames(5);
    const double x = box->x, y = box->y;
    fx::drift::stop(*h);
    engine.runFrames(5);
    EXPECT_EQ(box->x, x);
    EXPECT_EQ(box->y, y);
}

TEST_F(Effects, RemovingTheObjectEndsEveryEffectAtItsNextTick) {
    auto s = fx::swing::run(box);
    auto f = fx::fan::run(box, 1);
    auto d = fx::drift::run(box, toward(0, 0, 1, 1));
    // Counted once all three run, so other timers of the engine cancel out of the difference.
    const size_t before = engine.timers().pendingCount();
    box->removeSelf();
    // Three frames are 50 ms, enough for the fan's 30 ms tick to come round after the removal.
    engine.runFrames(3);
    EXPECT_EQ(engine.timers().pendingCount(), before - 3);
    EXPECT_FALSE(engine.timers().isActive(s->timer));
    EXPECT_FALSE(engine.timers().isActive(f->timer));
    EXPECT_FALSE(engine.timers().isActive(d->timer));
}

}  // namespace
