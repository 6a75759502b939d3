/*
 * Provides a by-value JSON copy and a regular expression split that logs a bad pattern instead of
 * throwing.
 */
#include "app/common/functions.hpp"

#include <regex>

#include "eng/log.hpp"

namespace app::common {

nlohmann::json deepcopy(const nlohmann::json& value) { return value; }

std::vector<std::string> split(const std::string& text, const std::string& delimiter) {
    std::regex re;
    try {
        re = std::regex(delimiter);
    } catch (const std::regex_error&) {
        eng::logLine("functions", "split: bad delimiter pattern \"" + delimiter + "\"");
        return {text};
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        if (it->length(0) == 0) continue;  // an empty match would split between every character
        const size_t at = static_cast<size_t>(it->position(0));
        pieces.push_back(text.substr(start, at - start));
        start = at + static_cast<size_t>(it->length(0));
    }
    // Whatever follows the last delimiter is always added, even when empty, so the result has at
    // least one element: "a,b," split at "," gives "a", "b" and "".
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace app::common
