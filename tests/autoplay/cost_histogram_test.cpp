// The run's median frame cost, kept in a histogram instead of every frame: as close to the exact
// median as a bin is wide, for any spread of costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "autoplay/cost_histogram.hpp"

namespace {

// Takes its vector by copy because nth_element reorders it. Index size/2 is the upper of the two
// middle values for an even count: 50 and 90 give 90, not 70. The vector must not be empty.
double exactMedian(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

TEST(CostHistogram, MedianIsWithinAQuarterPercentOfTheExactOne) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> narrow(60, 61), wide(1, 5000);
    std::lognormal_distribution<double> skewed(4, 1);
    const std::vector<std::pair<const char*, std::function<double()>>> spreads = {
        {"one value", [] { return 87.04; }},
        {"narrow", [&] { return narrow(random); }},
        {"wide", [&] { return wide(random); }},
        {"long tail", [&] { return skewed(random); }},
        {"two values, odd count", [n = 0]() mutable { return ++n % 2 ? 50.0 : 90.0; }},
    };
    // The generator and the alternating counter carry on from one count to the next, so reordering
    // the counts or spreads changes the samples drawn.
    for (const auto& [name, draw] : spreads) {
        SCOPED_TRACE(name);
        for (int count : {1, 2, 1001, 100000}) {
            autoplay::CostHistogram histogram;
            std::vector<double> all;
            for (int i = 0; i < count; ++i) {
                const double us = draw();
                histogram.add(us);
                all.push_back(us);
            }
            EXPECT_EQ(histogram.count(), count);
            // The tolerance scales with the median: 0.225 around 90.
            EXPECT_NEAR(histogram.median(), exactMedian(all), exactMedian(all) * 0.0025) << count << " frames";
        }
    }
}

TEST(CostHistogram, EmptyReadsZeroAndCostsOutsideTheRangeAreKept) {
    autoplay::CostHistogram histogram;
    EXPECT_EQ(histogram.median(), 0);
    // Sorted, these are -1, 0 and three times 1e9, so the middle one is 1e9. Leaving out the large
    // costs would pull the median down to the small ones.
    for (double us : {0.0, -1.0, 1e9, 1e9, 1e9}) histogram.add(us);
    EXPECT_EQ(histogram.count(), 5);
    EXPECT_GT(histogram.median(), 5e6) << "the slowest frames are not dropped";
}

}  // namespace
