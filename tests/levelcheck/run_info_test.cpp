/*
 * Writes the details of a run to a JSON file, reads them back field by field, and checks that an
 * absent or malformed file gives an empty result.
 */
#include "run_info.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.hpp"

namespace levelcheck {
namespace {

TEST(RunInfo, RoundTripsAndRejectsWhatItDidNotWrite) {
    testing::TempDir dir;
    RunInfo info;
    info.date = "2024-05-01 10:00";
    info.binary = "build/app/mipotafu";
    info.build = "main at 0123abc";
    info.levels = "1-3,7";
    // The largest 64-bit seed would change if it passed through a double or a signed integer.
    info.seeds = {1, 18446744073709551615u};
    info.hard = true;
    info.jobs = 7;
    info.wallSeconds = 12.5;
    info.shardsTotal = 8;
    info.shardsRun = 6;
    info.interrupted = true;
    info.binaryChanged = true;
    const auto path = dir.path() / "run.json";
    ASSERT_EQ(writeRunInfo(path, info), "");
    const auto back = readRunInfo(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, info.date);
    EXPECT_EQ(back->binary, info.binary);
    EXPECT_EQ(back->build, info.build);
    EXPECT_EQ(back->levels, info.levels);
    EXPECT_EQ(back->seeds, info.seeds);
    EXPECT_TRUE(back->hard);
    EXPECT_EQ(back->jobs, 7);
    EXPECT_EQ(back->wallSeconds, 12.5);
    EXPECT_EQ(back->shardsTotal, 8);
    EXPECT_EQ(back->shardsRun, 6);
    EXPECT_TRUE(back->interrupted);
    EXPECT_TRUE(back->binaryChanged);

    EXPECT_FALSE(readRunInfo(dir.path() / "absent.json"));
    for (const char* text : {"not json", "[1]", R"({"jobs":"many"})"}) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read; opening it also empties the file of the previous case.
        std::ofstream(path) << text;
        EXPECT_FALSE(readRunInfo(path)) << text;
    }
}

}  // namespace
}  // namespace levelcheck
