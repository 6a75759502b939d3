// What --autoplay accepts: the plays a good text asks for, and one line naming the fault of a bad one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/plan.hpp"

namespace {

using autoplay::parsePlan;
using autoplay::PlaySpec;

// Upper bound given to the parser in both tables: level 200 must be accepted and 201 refused.
constexpr int levels = 200;

PlaySpec level(int n, bool hard = false) { return {"level", n, hard}; }
// Here n counts identical plays, while in level() it is the level number. These modes carry no
// level, hence the nullopt.
std::vector<PlaySpec> times(int n, const std::string& mode) { return std::vector<PlaySpec>(static_cast<size_t>(n), PlaySpec{mode, std::nullopt, false}); }

TEST(Plan, GoodTextsGiveTheirPlaysInOrder) {
    struct Case {
        std::string text;
        std::vector<PlaySpec> plays;
    };
    // Plays keep the order of the text and repeats stay: "level:7,1-2" gives 7, 1, 2, and
    // "level:1,1" plays level 1 twice. Ranges include both ends, so "level:4-4" is one play.
    const std::vector<Case> cases = {
        {"level:7", {level(7)}},
        {"level:1-3", {level(1), level(2), level(3)}},
        {"level:1-3,7", {level(1), level(2), level(3), level(7)}},
        {"level:7,1-2", {level(7), level(1), level(2)}},
        {"level:4-4", {level(4)}},
        {"level:200", {level(200)}},
        {"level:1,1", {level(1), level(1)}},
        {"level-hard:5", {level(5, true)}},
        {"level-hard:1-2", {level(1, true), level(2, true)}},
        {"timeattack", times(1, "timeattack")},
        {"timeattack:3", times(3, "timeattack")},
        {"challenge", times(1, "challenge")},
        {"challenge:2", times(2, "challenge")},
    };
    for (const auto& c : cases) {
        const auto parsed = parsePlan(c.text, levels);
        EXPECT_EQ(parsed.error, "") << c.text;
        EXPECT_EQ(parsed.plays, c.plays) << c.text;
    }
    EXPECT_EQ(parsePlan("level:1-200", levels).plays.size(), 200u);
}

TEST(Plan, BadTextsGiveOneLineThatNamesTheFault) {
    struct Case {
        std::string text;
        std::string named;  ///< what the message must quote or name
    };
    // A faulty range has to be quoted whole: "level:1-201" must name "1-201", not just the end
    // that is too high. Spaces are not trimmed and case matters, so "level: 1" and "Level:1" are
    // both refused.
    const std::vector<Case> cases = {
        {"level:0", "0"},
        {"level:201", "201"},
        {"level:3-1", "3-1"},
        {"level:1-201", "1-201"},
        {"level", "level"},
        {"level:", ""},
        {"level-hard", "level-hard"},
        {"level:x", "x"},
        {"level:1,", ""},
        {"level:1,,2", ""},
        {"level:1-", "1-"},
        {"level:-1", "-1"},
        {"level:1-2-3", "1-2-3"},
        {"level: 1", " 1"},
        {"level:1,0", "0"},
        {"foo", "foo"},
        {"", ""},
        {"Level:1", "Level:1"},
        {"challenge:x", "x"},
        {"challenge:0", "0"},
        {"timeattack:-2", "-2"},
        {"timeattack:", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = parsePlan(c.text, levels);
        EXPECT_NE(parsed.error, "") << '"' << c.text << "\" was taken";
        // The message must stay on one line, so a line break anywhere in it fails the case.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << c.text;
        EXPECT_NE(parsed.error.find(c.named), std::string::npos) << c.text << ": " << parsed.error;
    }
}

TEST(Plan, TheLevelCountBoundsTheLevels) {
    // The limit is the argument, not a fixed number, and is itself a valid level: with 3, level 3
    // passes and 4 fails.
    EXPECT_EQ(parsePlan("level:3", 3).error, "");
    EXPECT_NE(parsePlan("level:4", 3).error, "");
    EXPECT_NE(parsePlan("level:1", 0).error, "") << "no level exists to play";
}

}  // namespace
