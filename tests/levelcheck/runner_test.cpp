#include "runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <thread>

#include "fixtures.hpp"
#include "plays_file.hpp"

namespace levelcheck {
namespace {

const std::string FAKE = std::string(MIPOTAFU_SOURCE_DIR) + "/tools/levelcheck/testdata/fake_autoplay.sh";

// Pairs every level with every seed, the level changing slowest: {1, 2} with {1, 2} gives 1/1,
// 1/2, 2/1, 2/2.
std::vector<Shard> shardsOf(const std::vector<int>& levels, const std::vector<std::uint64_t>& seeds) {
    std::vector<Shard> shards;
    for (int level : levels)
        for (auto seed : seeds) shards.push_back({level, seed});
    return shards;
}

/// The records of each level, in arrival order.
std::map<int, std::vector<Play>> byLevel(const std::vector<Play>& records) {
    std::map<int, std::vector<Play>> out;
    // The level is optional in a Play, so this needs records that have one.
    for (const auto& r : records) out[*r.level].push_back(r);
    return out;
}

TEST(Runner, PassesTheLevelSeedAndVariantToTheChild) {
    const RunConfig normal{"game", false, 1, 0, "/w"};
    EXPECT_EQ(childArguments(normal, {7, 42}, "/w/tmp/a"),
              (std::vector<std::string>{"game", "--autoplay", "level:7", "--seed", "42", "--jobs", "1", "--data-dir",
                                        "/w/tmp/a"}));
    const RunConfig hard{"game", true, 1, 0, "/w"};
    // Element 2 is the value after --autoplay, the one place where the hard variant shows.
    EXPECT_EQ(childArguments(hard, {7, 42}, "/w/tmp/a")[2], "level-hard:7");
    const auto casual = childArguments(normal, {7, 42, "casual"}, "/w/tmp/a");
    // The profile goes last, and a shard without one gets no --profile at all, as the full list
    // above shows.
    EXPECT_EQ(std::vector<std::string>(casual.end() - 2, casual.end()), (std::vector<std::string>{"--profile", "casual"}));
}

TEST(Runner, KeepsEachPlayAndRecordsEveryWayAChildCanBreak) {
    testing::TempDir dir;
    // Four children at a time, each with 2 s to finish before it is killed; level 905 runs into
    // that limit.
    const RunConfig config{FAKE, false, 4, 2, dir.path()};
    std::vector<RunProgress> reports;
    // The callback appends to a plain vector without a lock, so calls to it must not overlap.
    const auto result = runShards(shardsOf({1, 2, 901, 902, 903, 904, 905, 906, 907}, {1, 2}), config,
                                  [&](const RunProgress& p) { reports.push_back(p); }, {});
    EXPECT_FALSE(result.interrupted);
    EXPECT_EQ(result.shardsRun, 18);
    ASSERT_EQ(reports.size(), 18u);
    EXPECT_EQ(reports.back().done, 18);
    EXPECT_EQ(reports.back().total, 18);
    // Counts shards, not records: levels 901 to 906 break on both seeds, which makes 12, while 1,
    // 2 and 907 pass. A shard may leave two records, as 901 does.
    EXPECT_EQ(reports.back().broken, 12);

    auto levels = byLevel(result.records);
    // Puts each record of a level into one string, "outcome: reason"; a play that went well has an
    // empty reason and reads "clear: ".
    const auto outcomes = [&](int level) {
        std::vector<std::string> out;
        // The inner parentheses make a std::string first, so the sum also works if outcomeName
        // returns a plain character pointer.
        for (const auto& r : levels[level]) out.push_back(outcomeName(r.outcome) + (": " + r.reason));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(levels[1].size(), 2u) << "a stray play of level 1 from another run must not count";
    EXPECT_EQ(levels[2].size(), 2u);
    EXPECT_NE(levels[2][0].outcome, Outcome::Broken);
    // The play before a failing exit counts, and the exit is recorded beside it.
    EXPECT_EQ(outcomes(901), (V{"clear: ", "broken: exit status 3", "clear: ", "broken: exit status 3"}));
    EXPECT_EQ(outcomes(902), (V{"broken: killed by signal 11 (Segmentation fault)",
                                "broken: killed by signal 11 (Segmentation fault)"}));
    // The two seeds expect the same text, so it does not matter which child ends first, but the
    // records of one child must stay together with the play ahead of the break.
    EXPECT_EQ(outcomes(903), (V{"clear: ", "broken: unreadable line (not JSON: not json)", "clear: ",
                                "broken: unreadable line (not JSON: not json)"}));
    EXPECT_EQ(outcomes(904), (V{"broken: exited without a play line for its level and seed",
                                "broken: exited without a play line for its level and seed"}));
    EXPECT_EQ(outcomes(905), (V{"broken: timed out after 2 s and was killed", "broken: timed out after 2 s and was killed"}));
    EXPECT_EQ(outcomes(906), (V{"broken: 1 play lines of another run or repeated",
                                "broken: 1 play lines of another run or repeated"}));
    // A leftover process holding stdout open neither hangs the run nor breaks the play.
    EXPECT_EQ(outcomes(907), (V{"clear: ", "clear: "}));

    // What a broken child said is kept: its uncounted lines in the record, its stderr in a log.
    // (Children finish in any order on a busy machine: find seed 1's record rather than count on its place.)
    const auto brokenSeed1 = std::find_if(levels[903].begin(), levels[903].end(),
                                          [](const Play& p) { return p.outcome == Outcome::Broken && p.seed == 1; });
    ASSERT_NE(brokenSeed1, levels[903].end());
    const Play& garbage = *brokenSeed1;
    EXPECT_NE(garbage.line.find("\"uncounted_lines\":[\"not json\"]"), std::string::npos) << garbage.line;
    // The log path is relative to the work directory, hence the dir.path() in front of it on the
    // next line.
    ASSERT_EQ(garbage.log, "logs/level-903-seed-1.log");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / garbage.log));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "logs" / "level-2-seed-1.log")) << "clean runs keep no log";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tmp")) << "the children's data directories are removed";
}

TEST(Runner, RecordsABinaryThatCannotStartAndStopsWhenAsked) {
    testing::TempDir dir;
    // Even when nothing can be started, each shard yields a broken record, so the failure is
    // visible in the results instead of ending the run.
    const RunConfig missing{(dir.path() / "no-such-game").string(), false, 2, 0, dir.path(), 3, 0.01};
    const auto result = runShards(shardsOf({1}, {1, 2}), missing, {}, {});
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0].outcome, Outcome::Broken);
    EXPECT_NE(result.records[0].reason.find("cannot start"), std::string::npos) << result.records[0].reason;

    // Asked to stop while a child hangs: it is killed and its shard dropped, long before it would end.
    const RunConfig fake{FAKE, false, 2, 0, dir.path()};
    int polls = 0;
    // The stop callback answers no 20 times, which leaves level 1 time to finish. It needs the two
    // jobs: with one, level 905 comes first and would keep level 1 from starting.
    const auto stopped = runShards(shardsOf({905, 1}, {1}), fake, {}, [&] { return ++polls > 20; });
    EXPECT_TRUE(stopped.interrupted);
    ASSERT_EQ(stopped.records.size(), 1u);
    EXPECT_EQ(stopped.records[0].level, 1);
    // The killed shard is missing from this count as well as from the records, so one of two
    // remains.
    EXPECT_EQ(stopped.shardsRun, 1);
}

TEST(Runner, WaitsForABinaryThatIsBeingRebuilt) {
    testing::TempDir dir;
    const auto binary = dir.path() / "game";
    // Works on a copy, because the permissions are changed below and the script in the source tree
    // has to stay executable.
    std::filesystem::copy_file(FAKE, binary);
    // As a linker leaves it until it is done: not executable, even for root.
    const auto exec = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                      std::filesystem::perms::others_exec;
    std::filesystem::permissions(binary, exec, std::filesystem::perm_options::remove);
    // The thread uses binary and exec by reference, so it has to be joined before they go out of
    // scope.
    std::thread linker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::filesystem::permissions(binary, exec, std::filesystem::perm_options::add);
    });
    const RunConfig config{binary.string(), false, 2, 0, dir.path(), 50, 0.05};
    // Called while the file still cannot be executed; the runner has to keep trying for longer
    // than the 300 ms the thread sleeps, or both shards would be recorded as broken.
    const auto result = runShards(shardsOf({1, 2}, {1}), config, {}, {});
    linker.join();
    ASSERT_EQ(result.records.size(), 2u);
    for (const auto& r : result.records) EXPECT_NE(r.outcome, Outcome::Broken) << r.reason;
}

TEST(Runner, HardRunsAskForTheHardVariant) {
    testing::TempDir dir;
    const RunConfig config{FAKE, true, 1, 0, dir.path()};
    const auto result = runShards(shardsOf({4}, {3}), config, {}, {});
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_TRUE(result.records[0].hard);
    EXPECT_NE(result.records[0].outcome, Outcome::Broken) << result.records[0].reason;
}

TEST(PlaysFile, WritesSortedLinesThatReadBackTheSame) {
    testing::TempDir dir;
    std::vector<Play> records{testing::play({.level = 3, .seed = 2}), testing::play({.level = 1, .seed = 9}),
                              makeBroken(3, false, 1, "exit status 2", ""), testing::play({.level = 3, .seed = 1})};
    // The sort must be stable: the broken record of level 3, seed 1 was added before the play with
    // the same key and has to stay ahead of it.
    sortRecords(records);
    std::vector<std::pair<int, std::uint64_t>> order;
    for (const auto& r : records) order.push_back({*r.level, r.seed});
    EXPECT_EQ(order, (std::vector<std::pair<int, std::uint64_t>>{{1, 9}, {3, 1}, {3, 1}, {3, 2}}));
    EXPECT_EQ(records[1].outcome, Outcome::Broken) << "arrival order is kept within a level and seed";

    const auto path = dir.path() / "plays.jsonl";
    ASSERT_EQ(writePlaysFile(path, records), "");
    {
        // The inner block closes the stream, so the added lines are written out before the file is
        // read.
        std::ofstream extra(path, std::ios::app);
        extra << "\n   \nnot json\r\n" << records[0].line << "\r\n";
    }
    const auto back = readPlaysFile(path);
    EXPECT_EQ(back.error, "");
    ASSERT_EQ(back.records.size(), 5u);
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(back.records[i].line, records[i].line);
    EXPECT_EQ(back.records[4].line, records[0].line) << "a CRLF line reads like any other";
    EXPECT_EQ(back.problems, (std::vector<std::string>{path.string() + ":7: not JSON"}));

    // A file that cannot be opened sets error, while bad lines go to problems and leave the rest
    // usable.
    EXPECT_NE(readPlaysFile(dir.path() / "absent.jsonl").error, "");
}

}  // namespace
}  // namespace levelcheck
