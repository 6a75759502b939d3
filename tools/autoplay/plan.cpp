/*
 * Splits a request at its first colon into a mode and an optional rest, then turns the rest into a
 * flat list of plays. The level modes expand their ranges into one play per level, while the other
 * modes repeat one identical play as often as asked. A bad request comes back as text in the
 * result's error, not as an exception.
 */
#include "autoplay/plan.hpp"

#include <charconv>

namespace autoplay {
namespace {

// Succeeds only when the number uses up the whole string, so "12x", "+5", " 5" and a value too big
// for an int all fail.
bool wholeNumber(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc{} && end == s.data() + s.size();
}

// "A-B", "N" or a comma list of them; empty error when good.
std::string readLevels(const std::string& list, int levelCount, std::vector<int>& out) {
    size_t from = 0;
    // The <= lets a trailing comma produce one last empty item, which is then refused: for "1-3,"
    // the size is 4 and from also becomes 4.
    while (from <= list.size()) {
        const size_t comma = list.find(',', from);
        const std::string item = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const size_t dash = item.find('-');
        int lo = 0, hi = 0;
        const bool good = dash == std::string::npos ? wholeNumber(item, lo) && wholeNumber(item, hi)
                                                    : wholeNumber(item.substr(0, dash), lo) && wholeNumber(item.substr(dash + 1), hi);
        if (!good) return "\"" + item + "\" is not a level or a range of levels such as 1-200";
        if (lo < 1 || hi > levelCount || lo > hi)
            return "levels run from 1 to " + std::to_string(levelCount) + " upwards, not " + item;
        // Repeats are kept, so "1-3,2" gives 1, 2, 3, 2. Levels already added stay in out if a
        // later item fails; the error text is what marks failure.
        for (int n = lo; n <= hi; ++n) out.push_back(n);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return {};
}

}  // namespace

PlanParse parsePlan(const std::string& text, int levelCount) {
    PlanParse out;
    const size_t colon = text.find(':');
    const std::string mode = text.substr(0, colon);
    // Tells "timeattack", which means one play, from "timeattack:", whose empty count is refused.
    const bool hasWhich = colon != std::string::npos;
    const std::string which = hasWhich ? text.substr(colon + 1) : std::string();
    if (mode == "level" || mode == "level-hard") {
        if (!hasWhich) {
            out.error = "--autoplay " + mode + " needs its levels, such as " + mode + ":1-200";
            return out;
        }
        std::vector<int> levels;
        out.error = readLevels(which, levelCount, levels);
        for (int n : levels) out.plays.push_back({"level", n, mode == "level-hard"});
        return out;
    }
    if (mode == "timeattack" || mode == "challenge") {
        int count = 1;
        if (hasWhich && (!wholeNumber(which, count) || count < 1)) {
            out.error = "--autoplay " + mode + ":N wants a number of plays from 1, not \"" + which + "\"";
            return out;
        }
        out.plays.assign(static_cast<size_t>(count), PlaySpec{mode, std::nullopt, false});
        return out;
    }
    out.error = "--autoplay wants level:LEVELS, level-hard:LEVELS, timeattack[:N] or challenge[:N], not \"" + text + "\"";
    return out;
}

}  // namespace autoplay
