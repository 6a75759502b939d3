/*
 * Converts between text such as "1-3,7" and lists of 64-bit numbers. Parsing cuts the text at
 * commas, trims each item, reads it as a number or a range and adds its values, stopping at the
 * first bad item with an error and no values. Formatting goes the other way, but sorts first, so
 * the written order is not kept.
 */
#include "number_list.hpp"

#include <algorithm>
#include <charconv>
#include <set>

namespace levelcheck {
namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The whole text must be digits that fit 64 bits: "12x" fails because reading stops before the
// end.
bool readNumber(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

NumberList parseNumberList(const std::string& text, std::uint64_t minimum) {
    NumberList result;
    std::set<std::uint64_t> seen;
    std::size_t start = 0;
    // With <= an empty text or a trailing comma still yields one last empty item, which is then
    // refused.
    while (start <= text.size()) {
        auto comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const auto item = trim(text.substr(start, comma - start));
        start = comma + 1;
        std::uint64_t low = 0, high = 0;
        const auto dash = item.find('-');
        const bool ok = dash == std::string::npos
                            ? readNumber(item, low) && (high = low, true)
                            : readNumber(trim(item.substr(0, dash)), low) && readNumber(trim(item.substr(dash + 1)), high);
        if (!ok || low > high) {
            result.error = "\"" + text + "\": \"" + item + "\" is not a number or a range A-B";
            result.values.clear();
            return result;
        }
        if (low < minimum) {
            result.error = "\"" + text + "\": numbers start at " + std::to_string(minimum);
            result.values.clear();
            return result;
        }
        // low <= high holds here, so the subtraction cannot wrap. The limit is per item and bounds
        // the loop below.
        if (high - low > 1'000'000) {
            result.error = "\"" + text + "\": the range " + item + " is too long";
            result.values.clear();
            return result;
        }
        // The end test follows the insert, so a range ending at the largest 64-bit value stops
        // instead of wrapping to 0.
        for (auto v = low;; ++v) {
            // "3,1-4" gives 3, 1, 2, 4.
            if (seen.insert(v).second) result.values.push_back(v);
            if (v == high) break;
        }
    }
    return result;
}

// 5, 2, 1, 3, 2 becomes "1-3, 5"; a run of two is written as a range too.
std::string formatRanges(std::vector<std::uint64_t> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::string out;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t j = i;
        while (j + 1 < values.size() && values[j + 1] == values[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(values[i]);
        if (j > i) out.append("-").append(std::to_string(values[j]));
        i = j + 1;
    }
    return out;
}

}  // namespace levelcheck
