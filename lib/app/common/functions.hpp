#pragma once
// The two general functions every module may use.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::common {

/// A copy of a value; records and lists are copied all the way down (C++ values and JSON already
/// copy deeply, so this exists for the places that mean "a fresh copy the caller may change").
nlohmann::json deepcopy(const nlohmann::json& value);
template <typename T>
T deepcopy(const T& value) {
    return value;
}

/// Splits text around every match of the delimiter pattern (an ECMAScript regular expression, so
/// special characters such as "." must be escaped). No match: the whole text as the only element.
/// Empty pieces between adjacent delimiters and after a trailing delimiter are kept.
/// A pattern that does not compile, or that only matches empty text, counts as no match.
std::vector<std::string> split(const std::string& text, const std::string& delimiter);

}  // namespace app::common
