/*
 * Takes date-time texts apart and turns them into moments, records or other texts. The text
 * functions start in parseDatetime, which keeps the digits as strings; those that only rearrange
 * them stop there, while the others go on through toTm and fromLocal, where mktime applies the
 * local zone. Questions about the present go through now(), so a replaced clock steers them too.
 */
#include "app/common/time.hpp"

#include <cctype>
#include <chrono>

namespace app::common::time {
namespace {

// Constructed on first use, so a clock can be set even while other statics are being initialised.
// An empty function means the system clock.
std::function<Seconds()>& clock() {
    static std::function<Seconds()> c;
    return c;
}

// At most nine digits, so that every part converts to an int.
bool allDigits(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    // isdigit is undefined for negative values, which bytes of Japanese text can be as plain char,
    // hence the cast.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Reads digits up to (not including) the stop character; advances past the stop.
std::optional<std::string> field(std::string_view& rest, char stop) {
    // A zero stop takes all that remains. On failure rest stays where it was.
    auto end = stop ? rest.find(stop) : rest.size();
    if (end == std::string_view::npos) return std::nullopt;
    auto digits = rest.substr(0, end);
    if (!allDigits(digits)) return std::nullopt;
    rest.remove_prefix(stop ? end + 1 : end);
    return std::string(digits);
}

int number(const std::string& digits) { return std::stoi(digits); }

// tm counts years from 1900 and months from 0, so 2014-06 becomes 114 and 5.
std::tm toTm(const DateTimeParts& p) {
    std::tm t{};
    t.tm_year = number(p.year) - 1900;
    t.tm_mon = number(p.month) - 1;
    t.tm_mday = number(p.day);
    t.tm_hour = number(p.hour);
    t.tm_min = number(p.minute);
    t.tm_sec = number(p.second);
    return t;
}

}  // namespace

Seconds now() {
    if (clock()) return clock()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setClock(std::function<Seconds()> c) { clock() = std::move(c); }

void reset() { clock() = nullptr; }

std::tm localTime(Seconds at) {
    std::time_t t = static_cast<std::time_t>(at);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

Seconds fromLocal(std::tm local) {
    local.tm_isdst = -1;  // let the zone decide whether summer time applies on that date
    return static_cast<Seconds>(std::mktime(&local));
}

std::optional<DateTimeParts> parseDatetime(std::string_view text) {
    DateTimeParts p;
    auto rest = text;
    auto year = field(rest, '-');
    auto month = field(rest, '-');
    if (!year || !month) return std::nullopt;
    // The separator found here ends the day; without one the day must fill the whole remainder and
    // the time stays 00:00:00.
    auto sep = rest.find_first_of(" T");
    auto day = field(rest, sep == std::string_view::npos ? '\0' : rest[sep]);
    if (!day) return std::nullopt;
    p.year = *year, p.month = *month, p.day = *day;
    p.hour = p.minute = p.second = "00";
    if (sep == std::string_view::npos) return p;
    auto hour = field(rest, ':');
    auto minute = field(rest, ':');
    if (!hour || !minute) return std::nullopt;
    // Whatever follows the seconds is dropped, so "00.000Z" yields "00"; no digits at all fails in
    // allDigits.
    auto secEnd = rest.find_first_not_of("0123456789");
    auto second = rest.substr(0, secEnd);
    if (!allDigits(second)) return std::nullopt;
    p.hour = *hour, p.minute = *minute, p.second = std::string(second);
    return p;
}

std::optional<Seconds> datetimeToPosix(std::string_view text) {
    auto p = parseDatetime(text);
    if (!p) return std::nullopt;
    return fromLocal(toTm(*p));
}

std::optional<DateRecord> datetimeToTable(std::string_view text) {
    auto at = datetimeToPosix(text);
    if (!at) return std::nullopt;
    // Going to a moment and back supplies the weekday and normalises the date: 2014-06-35 comes
    // out as 2014-07-05.
    std::tm t = localTime(*at);
    return DateRecord{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday + 1};
}

std::string serverTimeToDatetime(std::string_view text) {
    auto p = parseDatetime(text);
    if (!p) return "NULL";
    return p->year + "-" + p->month + "-" + p->day + " " + p->hour + ":" + p->minute + ":" + p->second;
}

std::string datetimeToDate(std::string_view text) {
    auto p = parseDatetime(text);
    return p ? p->day + "/" + p->month + "/" + p->year : "NULL";
}

std::string datetimeToDateH(std::string_view text) {
    auto p = parseDatetime(text);
    return p ? p->year + "%-" + p->month + "%-" + p->day : "NULL";
}

std::string datetimeToDateJap(std::string_view text) {
    auto p = parseDatetime(text);
    return p ? p->year + "年" + p->month + "月" + p->day + "日" : "NULL";
}

std::optional<std::array<std::string, 3>> datetimeToDateColumns(std::string_view text) {
    auto p = parseDatetime(text);
    if (!p) return std::nullopt;
    return std::array<std::string, 3>{p->year, p->month, p->day};
}

bool isMidnight() {
    int hour = localTime(now()).tm_hour;
    return hour <= 6 || hour == 23;
}

bool isLunchTime() {
    int hour = localTime(now()).tm_hour;
    return hour == 12 || hour == 13;
}

std::optional<int> getDayOfWeek(std::string_view text) {
    auto p = parseDatetime(text);
    if (!p) return std::nullopt;
    p->hour.assign(1, '0');
    p->minute.assign(1, '0');
    p->second.assign(1, '0');
    Seconds midnight = fromLocal(toTm(*p));
    // Division truncates toward zero, so negative moments are rounded down by hand: -1 falls in
    // day -1, not 0. Nine hours ahead of UTC, 2014-06-05 starts in day 16225; 16223 modulo 7 is 4,
    // giving 5.
    Seconds days = midnight >= 0 ? midnight / 86400 : -((-midnight + 86399) / 86400);
    // The added 7 keeps the remainder within 0 to 6 for days before the epoch.
    Seconds mod = ((days - 2) % 7 + 7) % 7;
    return static_cast<int>(mod) + 1;
}

std::string getCurrentDateKey() {
    std::tm t = localTime(now());
    return std::to_string(t.tm_year + 1900) + "-" + std::to_string(t.tm_mon + 1) + "-" + std::to_string(t.tm_mday);
}

}  // namespace app::common::time
