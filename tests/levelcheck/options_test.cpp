/*
 * Checks the command line parser through its result: the options when the error is empty, or else
 * one exact message. The second argument to parseOptions is the number of cores, passed in so that
 * the default job count doesn't depend on the machine running the test.
 */
#include "options.hpp"

#include <gtest/gtest.h>

namespace levelcheck {
namespace {

using Args = std::vector<std::string>;

TEST(Options, DefaultsAndBothFlagForms) {
    // Mixes a value given as the next argument with one joined by an equals sign, since both forms
    // must read the same.
    const auto parsed = parseOptions({"--binary", "game", "--out=report", "--hard", "--seeds=4-5", "--jobs", "3"}, 16);
    ASSERT_EQ(parsed.error, "");
    const Options& o = parsed.options;
    EXPECT_EQ(o.binary, "game");
    EXPECT_EQ(o.out, "report");
    EXPECT_TRUE(o.hard);
    EXPECT_EQ(o.seeds, (std::vector<std::uint64_t>{4, 5}));
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.levels.size(), 200u);
    EXPECT_EQ(o.levelsText, "1-200");
    // The levels are filled in by default, so this flag is what tells a chosen list from the
    // default one.
    EXPECT_FALSE(o.levelsGiven);

    // The default leaves one core free, 16 giving 15, but never falls below one job.
    EXPECT_EQ(parseOptions({"--binary", "g", "--out", "d"}, 16).options.jobs, 15);
    EXPECT_EQ(parseOptions({"--binary", "g", "--out", "d"}, 1).options.jobs, 1);
    EXPECT_EQ(parseOptions({"--binary", "g", "--out", "d"}, 0).options.jobs, 1);  // cores unknown
    EXPECT_TRUE(parseOptions({"--help"}, 4).options.help);
}

TEST(Options, RejectsBadCommandLines) {
    const struct {
        Args args;
        const char* error;
    } cases[] = {
        {{"--binary", "g"}, "--out DIR is needed"},
        {{"--out", "d"}, "--binary PATH is needed (or --from FILE to rebuild a report)"},
        {{"--from", "p.jsonl", "--binary", "g", "--out", "d"}, "--from rebuilds a report without running: leave out --binary"},
        {{"--binary", "g", "--out", "d", "--levels", "1-x"}, "--levels \"1-x\": \"1-x\" is not a number or a range A-B"},
        {{"--binary", "g", "--out", "d", "--levels", "0-3"}, "--levels \"0-3\": numbers start at 1"},
        {{"--binary", "g", "--out", "d", "--jobs", "0"}, "--jobs wants a whole number from 1 to 1024, not \"0\""},
        {{"--binary", "g", "--out", "d", "--timeout", "-5"}, "--timeout wants whole seconds from 0 (0: no limit), not \"-5\""},
        {{"--binary", "g", "--out"}, "--out wants a value"},
        {{"--binary", "g", "--out", "d", "--fast"}, "unknown flag \"--fast\" (see --help)"},
        {{"--binary", "g", "--out", "d", "--hard=yes"}, "unknown flag \"--hard\" (see --help)"},
    };
    // The messages are compared whole, so rewording one in the parser means changing it here too.
    // The last argument labels a failure.
    for (const auto& c : cases) {
        EXPECT_EQ(parseOptions(c.args, 4).error, c.error) << c.args.back();
    }
}

}  // namespace
}  // namespace levelcheck
