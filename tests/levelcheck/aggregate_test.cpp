/*
 * Checks how play records become a report: first the median and the run-count rules by themselves,
 * then aggregate() over the shared fixture and a few plays made on the spot. The expected figures
 * are worked out by hand from the fixture's records, so a change there means working them out
 * again here.
 */
#include "aggregate.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace levelcheck {
namespace {

using testing::fixture;
using testing::play;

// An even count gives the mean of the middle two: 1, 2, 5, 9 gives (2 + 5) / 2 = 3.5. An empty
// list has no median, rather than 0.
TEST(Median, OddEvenAndEmpty) {
    EXPECT_EQ(median({}), std::nullopt);
    EXPECT_EQ(median({4}), 4);
    EXPECT_EQ(median({9, 1, 5}), 5);
    EXPECT_EQ(median({9, 1, 5, 2}), 3.5);
}

// Exactly half is enough for most, so 1 of 2 passes and 1 of 3 does not. With no runs at all none
// of the three holds, so an unplayed level is not listed as never cleared.
TEST(RunCounts, HalfTheSeedsIsMost) {
    const struct {
        int k, n;
        bool every, most, none;
    } cases[] = {
        {3, 3, true, true, false}, {2, 3, false, true, false}, {1, 3, false, false, false},
        {1, 2, false, true, false}, {0, 3, false, false, true},  {0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(everyRun(c.k, c.n), c.every) << c.k << "/" << c.n;
        EXPECT_EQ(mostRuns(c.k, c.n), c.most) << c.k << "/" << c.n;
        EXPECT_EQ(noRun(c.k, c.n), c.none) << c.k << "/" << c.n;
    }
}

TEST(Aggregate, CountsRunsClearsAndStarsPerLevel) {
    const auto records = fixture();
    const Summary s = aggregate(records, false);
    ASSERT_EQ(s.levels.size(), 3u);
    const LevelStats& one = s.levels[0];
    EXPECT_EQ(one.level, 1);
    EXPECT_EQ(one.runs, 3);
    EXPECT_EQ(one.cleared, 2);
    EXPECT_EQ(one.threeStars, 1);
    EXPECT_EQ(one.fails, 1);
    // 72 cells make 3 sets and level 25's 120 make 5, which is 24 cells to a set.
    EXPECT_EQ(one.setsMin, 3);
    EXPECT_EQ(one.setsMax, 3);
    EXPECT_EQ(one.starsMin, 0);
    // The failed play counts in the medians: stars 0, 2, 3 give 2, taps 6, 10, 14 give 10, and
    // knocked shares of 25, 50 and 75 percent give 50.
    EXPECT_EQ(one.starsMedian, 2);
    EXPECT_EQ(one.starsMax, 3);
    EXPECT_EQ(one.medianTaps, 10);
    EXPECT_EQ(one.medianGameSeconds, 20);
    EXPECT_EQ(one.medianKnockedPercent, 50);

    // The broken seed counts as a run that did not clear; the figures are over the two plays.
    const LevelStats& two = s.levels[1];
    EXPECT_EQ(two.runs, 3);
    EXPECT_EQ(two.cleared, 1);
    EXPECT_EQ(two.timeouts, 1);
    EXPECT_EQ(two.broken, 1);
    // Two plays remain, so each median is a mean: stars 0 and 1, taps 40 and 20, seconds 180 and
    // 40, and knocked shares of 0 and 50 percent.
    EXPECT_EQ(two.starsMedian, 0.5);
    EXPECT_EQ(two.medianTaps, 30);
    EXPECT_EQ(two.medianGameSeconds, 110);
    EXPECT_EQ(two.medianKnockedPercent, 25);

    // A broken record beside its seed's play adds no run.
    const LevelStats& twentyFive = s.levels[2];
    EXPECT_EQ(twentyFive.runs, 1);
    EXPECT_EQ(twentyFive.cleared, 1);
    EXPECT_EQ(twentyFive.broken, 1);
    EXPECT_EQ(twentyFive.setsMin, 5);

    // 3 + 3 + 1 runs: level 2's broken seed is in the total, level 25's broken record is not.
    EXPECT_EQ(s.runs, 7);
    EXPECT_EQ(s.cleared, 4);
    EXPECT_EQ(s.skippedOtherVariant, 1);
    EXPECT_EQ(s.skippedOtherMode, 1);
    EXPECT_EQ(s.seeds, (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(s.brokenRuns.size(), 2u);
    EXPECT_EQ(s.brokenRuns[0].level, 2);
    EXPECT_EQ(s.brokenRuns[1].level, 25);
    // Six plays at 1.5 s each; the broken records and the two skipped plays add no time.
    EXPECT_DOUBLE_EQ(s.playWallSeconds, 6 * 1.5);
}

TEST(Aggregate, OnlyAClearEarnsStars) {
    // The bot may report stars for a play that did not land, and outcomes it adds later.
    const Summary s = aggregate({play({.level = 4, .seed = 1, .outcome = "stuck", .stars = 3}),
                                 play({.level = 4, .seed = 2, .outcome = "fail", .stars = 2}),
                                 play({.level = 4, .seed = 3, .stars = 1})},
                                false);
    ASSERT_EQ(s.levels.size(), 1u);
    const LevelStats& l = s.levels[0];
    EXPECT_EQ(l.cleared, 1);
    // The stuck play claims three stars and the failed one two, yet both count as 0, so the stars
    // are 0, 0, 1.
    EXPECT_EQ(l.threeStars, 0);
    EXPECT_EQ(l.starsMin, 0);
    EXPECT_EQ(l.starsMedian, 0);
    EXPECT_EQ(l.starsMax, 1);
    EXPECT_EQ(l.fails, 1);
    EXPECT_EQ(l.others, 1);
    EXPECT_EQ(s.otherOutcomes, (std::map<std::string, int>{{"stuck", 1}}));
}

TEST(Aggregate, SortsLevelsIntoSummaryListsAndBands) {
    const auto records = fixture();
    const Summary s = aggregate(records, false);
    EXPECT_EQ(s.levelsWhere(everyRun), (std::vector<int>{25}));
    EXPECT_EQ(s.levelsWhere(mostRuns), (std::vector<int>{1, 25}));
    EXPECT_EQ(s.levelsWhere(noRun), (std::vector<int>{}));
    // The second argument switches the count from clears to three-star clears: level 1 has 1 in 3
    // and drops out, level 25 has 1 in 1.
    EXPECT_EQ(s.levelsWhere(mostRuns, true), (std::vector<int>{25}));

    // Bands span 20 levels, and just the two that hold played levels appear.
    ASSERT_EQ(s.bands.size(), 2u);
    EXPECT_EQ(s.bands[0].first, 1);
    EXPECT_EQ(s.bands[0].last, 20);
    EXPECT_EQ(s.bands[0].runs, 6);
    EXPECT_EQ(s.bands[0].cleared, 3);
    EXPECT_EQ(s.bands[0].medianTaps, 14);  // over the five plays of levels 1 and 2
    // The middle of 8, 20, 30, 40 and 180 seconds, not a median of the two levels' medians.
    EXPECT_EQ(s.bands[0].medianGameSeconds, 30);
    EXPECT_EQ(s.bands[1].first, 21);
    EXPECT_EQ(s.bands[1].medianTaps, 30);
}

TEST(Aggregate, HardVariantAndAutomaticChoice) {
    const auto records = fixture();
    const Summary hard = aggregate(records, true);
    ASSERT_EQ(hard.levels.size(), 1u);
    EXPECT_EQ(hard.levels[0].runs, 1);
    EXPECT_EQ(hard.levels[0].cleared, 0);
    // The three records each of levels 1 and 2 and the two of level 25, broken ones included. The
    // challenge play is skipped for its mode instead.
    EXPECT_EQ(hard.skippedOtherVariant, 8);

    EXPECT_FALSE(allLevelPlaysHard(records));
    EXPECT_TRUE(allLevelPlaysHard({play({.hard = true}), play({.level = 2, .hard = true})}));
    EXPECT_FALSE(allLevelPlaysHard({}));
}

}  // namespace
}  // namespace levelcheck
