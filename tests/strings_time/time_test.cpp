// Date-time texts and the current hour, in a fixed zone and at fixed moments.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/common/time.hpp"

namespace t = app::common::time;

namespace {

// 2014-06-05 21:33:00 in Japan (UTC+9, no summer time).
constexpr t::Seconds kJuneFifth = 1401971580;

// Fixes the zone for each test and puts the old one back afterwards. TZ belongs to the whole
// process, so leaving it changed would shift the local times of tests that run later.
class Time : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because the text returned by getenv may not survive the setenv that
        // follows. An unset variable is kept apart from an empty one, so TearDown can unset it
        // again.
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        useZone("JST-9");
    }
    void TearDown() override {
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        t::reset();
    }
    static void useZone(const char* zone) {
        // In TZ texts the sign is reversed: "JST-9" is nine hours ahead of UTC. The tzset call
        // makes the C library take up the new value.
        setenv("TZ", zone, 1);
        tzset();
    }
    // Freezes the clock; the lambda holds its own copy of the moment, so it stays valid after this
    // returns.
    static void at(t::Seconds when) {
        t::setClock([when] { return when; });
    }

private:
    std::optional<std::string> savedTz_;
};

}  // namespace

TEST_F(Time, DatetimeToPosixAndTable) {
    EXPECT_EQ(t::datetimeToPosix("2014-06-05 21:33:00"), kJuneFifth);
    EXPECT_EQ(t::datetimeToPosix("2014-06-05T21:33:00"), kJuneFifth);
    // A date without a time means local midnight, 77580 seconds before 21:33.
    EXPECT_EQ(t::datetimeToPosix("2014-06-05"), kJuneFifth - (21 * 3600 + 33 * 60));
    EXPECT_FALSE(t::datetimeToPosix("2014-06"));
    EXPECT_FALSE(t::datetimeToPosix("yesterday"));
    EXPECT_FALSE(t::datetimeToPosix(""));

    auto r = t::datetimeToTable("2014-06-05 21:33:07");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->year, 2014);
    EXPECT_EQ(r->month, 6);
    EXPECT_EQ(r->day, 5);
    EXPECT_EQ(r->hour, 21);
    EXPECT_EQ(r->minute, 33);
    EXPECT_EQ(r->second, 7);
    EXPECT_EQ(r->weekday, 5);  // a Thursday; 1 is Sunday
}

TEST_F(Time, DateTextsKeepTheDigitsOfTheInput) {
    const char* text = "2014-06-05 21:33:00";
    EXPECT_EQ(t::datetimeToDate(text), "05/06/2014");
    EXPECT_EQ(t::datetimeToDateH(text), "2014%-06%-05");
    EXPECT_EQ(t::datetimeToDateJap(text), "2014年06月05日");
    EXPECT_EQ(t::datetimeToDateColumns(text), (std::array<std::string, 3>{"2014", "06", "05"}));
    // The digits are copied from the text, not formatted from numbers: "06" keeps its zero above,
    // and "6" gains none here.
    EXPECT_EQ(t::datetimeToDate("2014-6-5 1:02:03"), "5/6/2014");

    // Unreadable input gives the text "NULL" where a text is returned, and an absent value from
    // the columns form.
    for (const char* nothing : {"", "not a date"}) {
        EXPECT_EQ(t::datetimeToDate(nothing), "NULL");
        EXPECT_EQ(t::datetimeToDateH(nothing), "NULL");
        EXPECT_EQ(t::datetimeToDateJap(nothing), "NULL");
        EXPECT_EQ(t::datetimeToDateColumns(nothing), std::nullopt);
        EXPECT_EQ(t::serverTimeToDatetime(nothing), "NULL");
    }
}

TEST_F(Time, ServerTimeBecomesDatabaseTime) {
    EXPECT_EQ(t::serverTimeToDatetime("2014-06-05T21:33:00"), "2014-06-05 21:33:00");
    // The fraction and the offset are cut off. The offset equals the zone of the test, so the hour
    // is the same on both sides.
    EXPECT_EQ(t::serverTimeToDatetime("2014-06-05T21:33:00.000+09:00"), "2014-06-05 21:33:00");
    EXPECT_EQ(t::serverTimeToDatetime("2014-06-05 21:33:00"), "2014-06-05 21:33:00");
}

TEST_F(Time, HoursOfTheDay) {
    // The hours lie on each side of the borders: 6 and 7, 11 and 12, 13 and 14, 22 and 23.
    // Midnight thus runs across the change of day.
    struct Case {
        int hour;
        bool midnight, lunch;
    } cases[] = {{0, true, false},   {6, true, false},   {7, false, false}, {11, false, false},
                 {12, false, true},  {13, false, true},  {14, false, false}, {22, false, false},
                 {23, true, false}};
    const t::Seconds dayStart = kJuneFifth - (21 * 3600 + 33 * 60);
    for (const auto& c : cases) {
        // Half past the hour, so hour 0 is tested at 00:30 and hour 23 at 23:30.
        at(dayStart + c.hour * 3600 + 1800);
        EXPECT_EQ(t::isMidnight(), c.midnight) << c.hour;
        EXPECT_EQ(t::isLunchTime(), c.lunch) << c.hour;
    }
}

TEST_F(Time, DayOfWeekCountsWholeDaysToLocalMidnight) {
    EXPECT_EQ(t::getDayOfWeek("2014-06-05 21:33:00"), 5);
    EXPECT_EQ(t::getDayOfWeek("2014-06-05 00:00:00"), 5);
    // Midnight in Japan is 32400 seconds before the epoch, which rounds down to day -1. Day 0
    // gives 6, as the UTC case below shows, so day -1 gives 5; rounding towards zero would give 6
    // here too.
    EXPECT_EQ(t::getDayOfWeek("1970-01-01 12:00:00"), 5);  // midnight before the epoch rounds down
    useZone("UTC0");
    EXPECT_EQ(t::getDayOfWeek("1970-01-01 12:00:00"), 6);
    EXPECT_EQ(t::getDayOfWeek("1970-01-03 00:00:00"), 1);
    EXPECT_EQ(t::getDayOfWeek("nonsense"), std::nullopt);
}

TEST_F(Time, CurrentDateKeyHasNoLeadingZeros) {
    at(kJuneFifth);
    EXPECT_EQ(t::getCurrentDateKey(), "2014-6-5");
    // Three hours after 21:33 it is 00:33 in Japan but still 15:33 on the fifth in UTC, so the key
    // has to follow local time.
    at(kJuneFifth + 3 * 3600);  // past midnight in Japan: the next day
    EXPECT_EQ(t::getCurrentDateKey(), "2014-6-6");
}
