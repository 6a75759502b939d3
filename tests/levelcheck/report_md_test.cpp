/*
 * Turns play records into Markdown and compares the text with what a reader should see. Each test
 * starts from records, the shared fixture or some made on the spot, passes them through aggregate
 * to get a Summary, and hands that to levelRow, renderMarkdown or renderProfiles. Run details such
 * as date, binary and duration come separately in a RunInfo, so a report can be rendered with or
 * without them. Where order matters, the tests search onwards from the last match instead of from
 * the start.
 */
#include "report_md.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"

namespace levelcheck {
namespace {

using testing::fixture;
using testing::play;

TEST(ReportMarkdown, LevelRowsShowTheFiguresOfEachLevel) {
    auto records = fixture();
    // Takes level 1 from 2/3 clears in the fixture to 3/4, and its sets from 3 to 3-4. The star
    // column reads least / median / most: the sorted stars 0, 2, 3, 3 give (2 + 3) / 2 = 2.5.
    records.push_back(play({.level = 1, .seed = 4, .stars = 3, .taps = 12, .knocked = 48, .cells = 96}));
    // Level 9 has nothing but a run that broke: it still counts in 0/1, while columns that need a
    // play show a dash.
    records.push_back(makeBroken(9, false, 1, "exit status 1", ""));
    const Summary s = aggregate(records, false);
    ASSERT_EQ(s.levels.size(), 4u);
    EXPECT_EQ(levelRow(s.levels[0]), "| 1 | 3-4 | 3/4 | 0 / 2.5 / 3 | 2/4 | 11 | 20.0 | 50% | 1 / 0 / 0 / 0 |");
    // The broken run counts in the 3 of 1/3 but has no stars, so the median comes from 0 and 1
    // alone and is 0.5.
    EXPECT_EQ(levelRow(s.levels[1]), "| 2 | 4 | 1/3 | 0 / 0.5 / 1 | 0/3 | 30 | 110.0 | 25% | 0 / 1 / 0 / 1 |");
    EXPECT_EQ(levelRow(s.levels[2]), "| 9 | – | 0/1 | – | 0/1 | – | – | – | 0 / 0 / 0 / 1 |");
    // The broken record of level 25 raises the last count to 1, yet the rate stays 1/1: a break
    // recorded beside a play adds no second run.
    EXPECT_EQ(levelRow(s.levels[3]), "| 25 | 5 | 1/1 | 3 / 3 / 3 | 1/1 | 30 | 50.0 | 30% | 0 / 0 / 0 / 1 |");
}

TEST(ReportMarkdown, ReportHoldsHeaderSummaryProblemsBandsAndTableInOrder) {
    RunInfo info;
    info.date = "2024-05-01 10:00";
    info.binary = "build/app/mipotafu";
    info.build = "main at 0123abc";
    info.levels = "1-25";
    // 3725 s is 3600 + 2 * 60 + 5, expected below as 1h 02m 05s.
    info.wallSeconds = 3725;
    info.jobs = 7;
    const std::string md = renderMarkdown(aggregate(fixture(), false), info, 2);
    // The rates follow from the level rows at the end: 2/3, 1/3 and 1/1 make 4 of 7 runs, or
    // 57.1%, and band 1-20 adds levels 1 and 2 up to 3/6.
    const char* const expected[] = {
        "# Level check: normal levels\n",
        "- Date: 2024-05-01 10:00\n",
        "- Binary: `build/app/mipotafu`, built from main at 0123abc\n",
        "- Seeds: 1-3 (3)\n",
        "- Levels: 1-25 (3 with results, 7 runs)\n",
        "- Total wall time: 1h 02m 05s with 7 jobs\n",
        "- Left out: 1 play of the hard levels\n",
        "- Left out: 1 play of other modes\n",
        "- Left out: 2 unreadable lines\n",
        "- Overall clear rate: 4/7 runs (57.1%)\n",
        "- Cleared on every seed: 1 level (25)\n",
        "- Cleared on at least half the seeds: 2 levels (1, 25)\n",
        "- Cleared on no seed: 0 levels\n",
        "- 3 stars on at least one seed: 2 levels (1, 25)\n",
        "- Broken runs: 2\n",
        "- Level 2: cleared 1/3, 3 stars 0/3 (cleared on fewer than half the seeds; 3 stars on no seed)\n",
        "- Level 2, seed 3: killed by signal 11 (Segmentation fault)\n",
        "- Level 25, seed 1: exit status 3 (stderr in `logs/level-25-seed-1.log`)\n",
        "| 1-20 | 3/6 | 14 | 30.0 |\n",
        "| 21-40 | 1/1 | 30 | 50.0 |\n",
        "| level | sets | clear rate |",
        "| 1 | 3 | 2/3 |",
        "| 2 | 4 | 1/3 |",
        "| 25 | 5 | 1/1 |",
    };
    std::size_t at = 0;
    for (const char* part : expected) {
        const auto found = md.find(part, at);
        // Has to end the test: a failed search gives npos, and starting the next one there would
        // make the later parts look missing too.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << part << "\n" << md;
        // Goes on from the start of the match, not its end, so an entry equal to the one before it
        // would match the same place again.
        at = found;
    }
    EXPECT_EQ(md.find("- Level 1:"), std::string::npos) << "cleared on most seeds with 3 stars once is no problem";
    EXPECT_EQ(md.find("Bot version"), std::string::npos);
}

TEST(ReportMarkdown, HeaderFallsBackWhenTheRunIsUnknown) {
    auto records = fixture();
    // Level 3 closes up with levels 1 and 2 of the fixture, so the list becomes 1-3, 25 and the
    // runs go from 7 to 8.
    records.push_back(play({.level = 3, .seed = 1, .outcome = "stuck"}));
    records.back().botVersion = "b2";
    RunInfo info;
    info.rebuiltFrom = "old/plays.jsonl";
    info.interrupted = true;
    info.binaryChanged = true;
    info.shardsRun = 5;
    info.shardsTotal = 9;
    const std::string md = renderMarkdown(aggregate(records, false), info);
    // Order is not checked here. The date line is split in two because the moment of the rebuild
    // stands between the halves and changes from run to run.
    for (const char* part : {"- Date: unknown (report rebuilt ", " from old/plays.jsonl)\n", "- Binary: unknown\n",
                             "- Levels: 1-3, 25 (4 with results, 8 runs)\n",
                             "- Total wall time: unknown (the plays took 10.5 s one after another)\n",
                             "- Bot version: b2\n",
                             "- Outcomes besides clear, fail and timeout (counted as not cleared): stuck (1)\n",
                             "- **Interrupted**: 5 of 9 runs made\n",
                             "- **The binary changed during the run**: the plays may come from different builds\n"}) {
        EXPECT_NE(md.find(part), std::string::npos) << part << "\n" << md;
    }
}

// Several player profiles: one table row per profile, one column per profile in each band, and
// every play that never ended with the command that replays it.
TEST(ReportMarkdown, ProfilesSideBySideWithEveryHangAndItsReplay) {
    std::vector<Play> records;
    for (std::uint64_t seed : {1, 2}) {
        records.push_back(play({.level = 3, .seed = seed, .stars = 3}));
        records.push_back(play({.level = 3, .seed = seed, .stars = 2, .profile = "casual"}));
        records.push_back(play({.level = 25, .seed = seed, .stars = 3}));
    }
    records.push_back(play({.level = 25, .seed = 1, .outcome = "fail", .stars = 0, .profile = "casual"}));
    // The one star of this stuck play must not show up: the casual row expects 0 / 2 / 0, which
    // holds just the two cleared plays of level 3.
    records.push_back(play({.level = 25, .seed = 2, .outcome = "stuck", .stars = 1, .gameSeconds = 31.5, .profile = "casual"}));
    ASSERT_EQ(profilesIn(records), (std::vector<std::string>{"expert", "casual"}));
    // Each summary takes the 4 records of its own profile out of the 8; a play made without a
    // profile counts as expert.
    std::vector<Summary> each{aggregate(records, false, "expert"), aggregate(records, false, "casual")};
    EXPECT_EQ(each[0].runs, 4);
    EXPECT_EQ(each[1].runs, 4);
    EXPECT_EQ(each[1].hangs.size(), 1u);
    RunInfo info;
    info.binary = "build/app/mipotafu";
    const std::string md = renderProfiles(each, info);
    std::size_t at = 0;
    for (const char* part : {"| expert | 1-2 (2) | 4/4 (100.0%) | 0 / 0 / 4 | 0 | 0 |\n",
                             "| casual | 1-2 (2) | 2/4 (50.0%) | 0 / 2 / 0 | 1 | 0 |\n",
                             "| 1-20 | 100.0% (2/2) | 100.0% (2/2) |\n",
                             "| 21-40 | 100.0% (2/2) | 0.0% (0/2), 1 hang |\n",
                             "- casual, level 25, seed 2: stuck after 31.5 game s; replay: "
                             "`build/app/mipotafu --autoplay level:25 --seed 2 --profile casual --jobs 1`\n"}) {
        const auto found = md.find(part, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << part << "\n" << md;
        at = found;
    }
    // The profile's own report lists the hang among its problems.
    const std::string own = renderMarkdown(each[1], info);
    EXPECT_NE(own.find("# Level check: normal levels, casual player"), std::string::npos);
    EXPECT_NE(own.find("- Level 25, seed 2: the play never ended (stuck after 31.5 game s); replay: `build/app/mipotafu "
                       "--autoplay level:25 --seed 2 --profile casual --jobs 1`"),
              std::string::npos)
        << own;
}

// Below a minute the text keeps one decimal, from 60 s on it has whole seconds, and hours run on
// past a day: 90061 = 25 * 3600 + 61.
TEST(ReportMarkdown, Durations) {
    EXPECT_EQ(formatDuration(0), "0.0 s");
    EXPECT_EQ(formatDuration(59.94), "59.9 s");
    EXPECT_EQ(formatDuration(60), "1m 00s");
    EXPECT_EQ(formatDuration(3599.4), "59m 59s");
    EXPECT_EQ(formatDuration(3600), "1h 00m 00s");
    EXPECT_EQ(formatDuration(90061), "25h 01m 01s");
}

}  // namespace
}  // namespace levelcheck
