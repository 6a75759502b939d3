// The bot end to end, in-process on the game started as the binary starts it: short levels played
// to their end, one JSON line a play, the same line for the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/bot.hpp"
#include "started_game.hpp"

namespace {

using autoplay::BotOptions;
using autoplay::PlaySpec;

struct Printed {
    int status = -1;
    std::vector<std::string> lines;
};

// Plays on a fresh game and collects what the bot prints.
Printed playFresh(const BotOptions& options) {
    autoplaytest::StartedGame game(options.seed);
    std::FILE* out = std::tmpfile();
    Printed run;
    if (!out) return run;
    run.status = autoplay::play(game.engine(), options, out);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

BotOptions levels(std::vector<int> numbers, int jobs = 4) {
    BotOptions o;
    for (int n : numbers) o.plays.push_back(PlaySpec{"level", n, false});
    o.seed = 1;
    o.jobs = jobs;
    return o;
}

nlohmann::json withoutWallTime(const std::string& line) {
    auto j = nlohmann::json::parse(line);
    j.erase("wall_s");
    return j;
}

TEST(Bot, ClearsTheFirstLevelsWithStarsAndPrintsOneLineEach) {
    const Printed run = playFresh(levels({1, 2}));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    const std::set<std::string> fields = {"mode", "level", "hard", "seed", "outcome", "stars", "score", "knocked",
                                          "cells", "taps", "rescues", "game_s", "wall_s", "profile"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(run.lines[static_cast<size_t>(i)]);
        const auto line = nlohmann::json::parse(run.lines[static_cast<size_t>(i)]);
        std::set<std::string> keys;
        for (const auto& item : line.items()) keys.insert(item.key());
        EXPECT_EQ(keys, fields);
        EXPECT_EQ(line["mode"], "level");
        EXPECT_EQ(line["profile"], "expert");
        EXPECT_EQ(line["level"], i + 1);
        EXPECT_EQ(line["hard"], false);
        EXPECT_EQ(line["seed"], 1);
        EXPECT_EQ(line["outcome"], "clear");
        EXPECT_GE(line["stars"].get<int>(), 1);
        EXPECT_LE(line["stars"].get<int>(), 3);
        const int knocked = line["knocked"].get<int>();
        EXPECT_GT(knocked, 0);
        EXPECT_LE(knocked, line["cells"].get<int>());
        EXPECT_GE(line["taps"].get<int>(), 1);
        EXPECT_EQ(line["rescues"], 0);
        EXPECT_GT(line["game_s"].get<double>(), 0);
        EXPECT_GE(line["wall_s"].get<double>(), 0);
    }
}

TEST(Bot, TheSameSeedPlaysTheSameWhateverTheJobs) {
    const Printed first = playFresh(levels({1}, 2));
    const Printed second = playFresh(levels({1}, 8));
    ASSERT_EQ(first.lines.size(), 1u);
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(withoutWallTime(first.lines[0]), withoutWallTime(second.lines[0]));
}

// The weaker players tap at their own pace, name themselves in each line, and a seed plays the same
// way twice (their random taps come from the seed, not from the game's random source).
TEST(Bot, ProfilesKeepTheirTempoAndRepeatForASeed) {
    struct Case {
        const char* profile;
        double maxTapsPerSecond;
    };
    for (const Case& c : {Case{"casual", 2.1}, Case{"novice", 1.05}}) {
        SCOPED_TRACE(c.profile);
        BotOptions o = levels({1}, 2);
        o.profile = *autoplay::findProfile(c.profile);
        const Printed first = playFresh(o), second = playFresh(o);
        ASSERT_EQ(first.lines.size(), 1u);
        ASSERT_EQ(second.lines.size(), 1u);
        EXPECT_EQ(withoutWallTime(first.lines[0]), withoutWallTime(second.lines[0]));
        const auto line = nlohmann::json::parse(first.lines[0]);
        EXPECT_EQ(line["profile"], c.profile);
        EXPECT_GT(line["taps"].get<int>(), 0);
        EXPECT_LE(line["taps"].get<double>(), c.maxTapsPerSecond * line["game_s"].get<double>() + 1);
    }
    EXPECT_FALSE(autoplay::findProfile("pro"));
}

TEST(Bot, APlayGivenUpIsATimeoutAndTheNextStartsWithItsOwnClock) {
    BotOptions o = levels({1, 1});
    o.playLimitSeconds = 1.5;
    const Printed run = playFresh(o);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    for (const auto& text : run.lines) {
        SCOPED_TRACE(text);
        const auto line = nlohmann::json::parse(text);
        EXPECT_EQ(line["outcome"], "timeout");
        EXPECT_NEAR(line["game_s"].get<double>(), 1.5, 0.05);
        EXPECT_EQ(line["level"], 1);
    }
}

// The copies that try moves ahead share the play's data folder. Two of them writing one capture
// file at once lost it ("could not save ...: No such file or directory"), the play's own with it.
TEST(Bot, LookAheadCopiesLeaveTheCaptureFilesToThePlay) {
    BotOptions o = levels({22}, 4);
    o.seed = 3;  // a landing that the copies reach while trying moves
    testing::internal::CaptureStderr();  // the copies' stderr too: they inherit it
    const Printed run = playFresh(o);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(run.lines[0])["outcome"], "clear");
    EXPECT_EQ(said.find("could not"), std::string::npos) << said;
}

TEST(Bot, AGameThatNeverReachesAScreenIsReportedAndNothingPrinted) {
    testsupport::Headless bare([](eng::EngineConfig& c) { c.audioDevice = false; });  // never started
    std::FILE* out = std::tmpfile();
    ASSERT_TRUE(out);
    EXPECT_EQ(autoplay::play(bare.engine(), levels({1}), out), 1);
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
