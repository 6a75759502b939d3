#pragma once
// The clock of the game's models and the date-time texts of the local database
// ("2014-06-05 21:33:00") and of the server ("2014-06-05T21:33:00"). Dates are local time.
// The clock can be replaced so that tests of time-dependent models run at a fixed moment.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app::common::time {

using Seconds = std::int64_t;

/// Seconds since the epoch: the system clock, or the clock set with setClock.
Seconds now();
/// Replaces the clock (an empty function restores the system clock).
void setClock(std::function<Seconds()> clock);
/// Back to the system clock (for tests).
void reset();

/// The local calendar time of a moment.
std::tm localTime(Seconds at);
/// The moment of a local calendar time; out-of-range fields (day 35) roll over as in mktime.
Seconds fromLocal(std::tm local);

/// A date-time text taken apart; each part keeps the digits of the text ("06" stays "06").
struct DateTimeParts {
    std::string year, month, day, hour, minute, second;
};
/// The parts of "Y-M-D h:m:s" (a "T" in place of the space, or no time at all, also accepted);
/// nothing when the text is not of that form.
std::optional<DateTimeParts> parseDatetime(std::string_view text);

/// The local date record of a date-time text; weekday 1 is Sunday, 7 Saturday.
struct DateRecord {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
};

/// Seconds since the epoch of a local date-time text; nothing for a text that is not one.
std::optional<Seconds> datetimeToPosix(std::string_view text);
/// The local date record of a date-time text; nothing for a text that is not one.
std::optional<DateRecord> datetimeToTable(std::string_view text);
/// The server's form ("T" between date and time, optional fraction or zone after the seconds)
/// in the database's form; "NULL" for an empty or malformed text.
std::string serverTimeToDatetime(std::string_view text);
/// Day, month and year joined by "/"; "NULL" for an empty or malformed text.
std::string datetimeToDate(std::string_view text);
/// Year, month and day joined by "%-" (ready for a pattern search); "NULL" for nothing.
std::string datetimeToDateH(std::string_view text);
/// Year "年" month "月" day "日"; "NULL" for an empty or malformed text.
std::string datetimeToDateJap(std::string_view text);
/// Year, month and day as three texts; nothing for an empty or malformed text.
std::optional<std::array<std::string, 3>> datetimeToDateColumns(std::string_view text);

/// True when the current local hour is 23 or from 0 to 6.
bool isMidnight();
/// True when the current local hour is 12 or 13.
bool isLunchTime();
/// 1 to 7: whole days from the epoch to the date's local midnight, minus 2, modulo 7, plus 1.
/// Nothing for a text that is not a date-time.
std::optional<int> getDayOfWeek(std::string_view text);
/// The current local date as "2014-6-5" (no leading zeros).
std::string getCurrentDateKey();

}  // namespace app::common::time
