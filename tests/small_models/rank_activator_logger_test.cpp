// Rank letters, timed flags and usage events.
#include "app/model/activator.hpp"
#include "app/model/kvstrage.hpp"
#include "app/model/logger.hpp"
#include "app/model/rank.hpp"
#include "models_fixture.hpp"

namespace rank = app::model::rank;
namespace activator = app::model::activator;
namespace logger = app::model::logger;
namespace kv = app::model::kvstrage;

// In timeattack a low score is better and the limits belong to the better letter: 6000 is still
// "s", 6001 is "a". In challenge a high score is better and 10000 already earns "a". A mode
// without ranks gives no letter. No engine is needed, hence plain TEST.
TEST(Rank, LettersAtTheBoundaries) {
    struct Case {
        const char* mode;
        long long score;
        std::optional<std::string> letter;
    } cases[] = {
        {"timeattack", 0, "s"},      {"timeattack", 6000, "s"},   {"timeattack", 6001, "a"},
        {"timeattack", 12000, "a"},  {"timeattack", 12001, "b"},  {"challenge", 0, "b"},
        {"challenge", 9999, "b"},    {"challenge", 10000, "a"},   {"challenge", 99999, "a"},
        {"challenge", 100000, "s"},  {"level", 100000, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(rank::getRank(c.mode, c.score), c.letter) << c.mode << " " << c.score;
}

using Activator = ModelsTest;

TEST_F(Activator, FlagLastsForItsDurationFromNow) {
    EXPECT_FALSE(activator::isActive());
    activator::set();
    // What is stored is the moment the flag ends, as text in seconds, not its length: noon plus
    // 14400 seconds, or four hours.
    EXPECT_EQ(kv::get("ad-bonus"), std::to_string(kNoonJuneFifth + 14400));
    at(kNoonJuneFifth + 14399);
    EXPECT_TRUE(activator::isActive());
    // The end moment itself is already outside, so the flag holds for 14399 seconds after noon but
    // not for 14400.
    at(kNoonJuneFifth + 14400);
    EXPECT_FALSE(activator::isActive());
}

TEST_F(Activator, DisableEndsTheAdBonusOnly) {
    activator::set();
    // Flags are kept by name, each with its own end. The clock does not move here, so only
    // disable() can end one.
    activator::set("other", 60);
    activator::disable();
    EXPECT_FALSE(activator::isActive());
    EXPECT_TRUE(activator::isActive("other"));
}

TEST_F(Activator, UnreadableTimeIsNotActive) {
    // A stored value that is not a number counts as no flag instead of raising an error.
    kv::set("ad-bonus", "soon");
    EXPECT_FALSE(activator::isActive());
}

using Logger = ModelsTest;

TEST_F(Logger, EventsCarryTheDeviceName) {
    native().setDeviceName("Pixel Test");
    logger::log("char:unlock", "3");
    logger::log("review:accept", "1", 5);
    const auto& events = native().analyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].category, "Pixel Test");
    EXPECT_EQ(events[0].action, "char:unlock");
    EXPECT_EQ(events[0].label, "3");
    // The first call passes no value, so it records the default of 1.
    EXPECT_EQ(events[0].value, 1);
    EXPECT_EQ(events[1].value, 5);
}

TEST_F(Logger, DebugModeSilencesLogButNotLogPlay) {
    // The fixture resets the globals after each test, so this setting does not reach the next one.
    app::common::globals().DEBUG = true;
    logger::log("review:deny", "1");
    logger::logPlay("play", "level", 12);
    ASSERT_EQ(native().analyticsEvents().size(), 1u);
    EXPECT_EQ(native().analyticsEvents()[0].action, "play");
    // The label is the mode and the level number joined without a separator.
    EXPECT_EQ(native().analyticsEvents()[0].label, "level12");
}

TEST_F(Logger, PlayLabels) {
    struct Case {
        const char* mode;
        // The label leaves out a missing level and adds "hard" last, so challenge without a level
        // gives "challengehard".
        std::optional<int> level;
        bool hard;
        const char* label;
    } cases[] = {{"level", 12, false, "level12"},
                 {"level", 12, true, "level12hard"},
                 {"timeattack", std::nullopt, false, "timeattack"},
                 {"challenge", std::nullopt, true, "challengehard"}};
    for (const auto& c : cases) logger::logPlay("failure", c.mode, c.level, c.hard);
    const auto& events = native().analyticsEvents();
    // Stops here on a wrong count, because the loop uses the same index for events and cases.
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].label, cases[i].label);
        EXPECT_EQ(events[i].action, "failure");
        EXPECT_EQ(events[i].value, 1);
    }
}
