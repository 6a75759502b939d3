/*
 * Feeds a pacer runs of picture times and checks the phase it settles on, which follows the recent
 * pictures, leaves out a few slow ones and stops at a limit.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "eng/present_pacer.hpp"

namespace {

struct PacerCase {
    const char* what;
    std::vector<std::pair<int, double>> readyRuns;  // (how many pictures, each ready after ms)
    double phase;
};

class PresentPhase : public testing::TestWithParam<PacerCase> {};

TEST_P(PresentPhase, FollowsTheRecentPicturesButTheSlowestFew) {
    eng::PresentPacer pacer(10.0);
    for (auto [count, ms] : GetParam().readyRuns)
        for (int i = 0; i < count; ++i) pacer.ready(ms);
    EXPECT_DOUBLE_EQ(pacer.phaseMs(), GetParam().phase);
}

// With many pictures the results fit the fourth slowest recent one plus 0.5: three at 14 leave 5 +
// 0.5, four at 8 give 8 + 0.5. A steady 12 would give 12.5 and is cut to the 10 passed to the
// constructor.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresentPhase,
    testing::Values(PacerCase{"nothing drawn yet: shown at once", {}, 0.0},
                    PacerCase{"one picture", {{1, 4.0}}, 4.5},
                    PacerCase{"the slowest of the recent ones, with the margin", {{60, 5.0}, {60, 7.0}}, 7.5},
                    PacerCase{"three slow ones in two seconds are left late", {{117, 5.0}, {3, 14.0}}, 5.5},
                    PacerCase{"four are not", {{116, 5.0}, {4, 8.0}}, 8.5},
                    PacerCase{"never held back past the limit", {{120, 12.0}}, 10.0},
                    PacerCase{"two seconds later the slow ones are forgotten", {{120, 9.0}, {120, 3.0}}, 3.5}),
    [](const testing::TestParamInfo<PacerCase>& info) {
        std::string name;
        // gtest wants only letters, digits and underscores in a test name; the cast keeps negative
        // char values out of isalnum, where they are undefined.
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
