/*
 * Runs a table of easing curves through checks of their end points, midpoints and joins, then
 * samples some of them for range. A table row pairs a name with its function and its value at half
 * time, so the first two tests cover a curve as soon as it has a row. The range test names its
 * curves directly and does not read the table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "eng/easing.hpp"

namespace {

namespace easing = eng::easing;

struct EasingCase {
    const char* name;
    easing::Fn fn;
    double atHalf;
};

// At 0.5 inExpo gives 2^-5 = 0.03125 and outExpo 1 - 0.03125; inBack gives 0.25 * (2.70158 * 0.5 -
// 1.70158) = -0.0876975.
const EasingCase kEasings[] = {
    {"linear", easing::linear, 0.5},
    {"inQuad", easing::inQuad, 0.25},
    {"outQuad", easing::outQuad, 0.75},
    {"inOutQuad", easing::inOutQuad, 0.5},
    {"inCubic", easing::inCubic, 0.125},
    {"outCubic", easing::outCubic, 0.875},
    {"inOutCubic", easing::inOutCubic, 0.5},
    {"inExpo", easing::inExpo, 0.03125},
    {"outExpo", easing::outExpo, 0.96875},
    {"inOutExpo", easing::inOutExpo, 0.5},
    {"inBack", easing::inBack, -0.0876975},
    {"outBack", easing::outBack, 1.0876975},
    {"inOutBack", easing::inOutBack, 0.5},
};

TEST(Easing, ExactEndPointsKnownMidpointAndLookupByName) {
    for (const auto& c : kEasings) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fn(0.0), 0.0);
        EXPECT_EQ(c.fn(1.0), 1.0);
        EXPECT_NEAR(c.fn(0.5), c.atHalf, 1e-7);
        EXPECT_EQ(easing::byName(c.name), c.fn);
    }
    EXPECT_EQ(easing::byName("outBounce"), nullptr);
}

TEST(Easing, CurvesAreContinuousAcrossTheirHalvesAndNearTheEnds) {
    for (const auto& c : kEasings) {
        SCOPED_TRACE(c.name);
        // Piecewise curves must join at 0.5, and the pinned ends must not jump.
        EXPECT_NEAR(c.fn(0.5 - 1e-9), c.fn(0.5 + 1e-9), 1e-6);
        // The tolerance leaves room for the exponential curves, whose formula gives 2^-10, about
        // 0.00098, next to the pinned 0.
        EXPECT_NEAR(c.fn(1e-9), 0.0, 2e-3);
        EXPECT_NEAR(c.fn(1 - 1e-9), 1.0, 2e-3);
    }
}

TEST(Easing, BackCurvesOvershootTheOthersStayInRange) {
    double inBackMin = 0, outBackMax = 1;
    // The lowest point of inBack is near t = 0.42, so steps of a hundredth come close enough to
    // it.
    for (int i = 1; i < 100; ++i) {
        double t = i / 100.0;
        inBackMin = std::min(inBackMin, easing::inBack(t));
        outBackMax = std::max(outBackMax, easing::outBack(t));
        for (auto fn : {easing::linear, easing::inOutQuad, easing::outCubic, easing::inOutExpo}) {
            EXPECT_GE(fn(t), 0.0);
            EXPECT_LE(fn(t), 1.0);
        }
    }
    // With an overshoot of 1.70158 the curve dips about 10 % below its start.
    EXPECT_NEAR(inBackMin, -0.1, 0.002);
    EXPECT_NEAR(outBackMax, 1.1, 0.002);
}

}  // namespace
