#pragma once
// std::from_chars and std::to_chars, with the floating-point forms also where the standard
// library lacks them (the browser build's libc++): call eng::from_chars / eng::to_chars.
#include <charconv>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

namespace eng {

using std::from_chars;
using std::to_chars;

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// The C library's conversions in the "C" locale (the only one the browser build has), held to
// from_chars' grammar: no leading space or plus sign.
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    if (first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+')
        return {first, std::errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    value = v;
    return {first + (end - text.c_str()), std::errc{}};
}

// The shortest text that reads back as exactly value: %g (or %f for the fixed form) with the
// fewest digits that round-trip.
inline std::to_chars_result to_chars(char* first, char* last, double value,
                                     std::chars_format format = std::chars_format::general) {
    const char* pattern = format == std::chars_format::fixed ? "%.*f" : "%.*g";
    for (int digits = format == std::chars_format::fixed ? 0 : 1; digits <= 17; ++digits) {
        char buf[512];
        const int n = std::snprintf(buf, sizeof buf, pattern, digits, value);
        if (n < 0 || n >= static_cast<int>(sizeof buf)) break;
        if (std::strtod(buf, nullptr) != value && digits < 17) continue;
        if (n > last - first) return {last, std::errc::value_too_large};
        for (int i = 0; i < n; ++i) first[i] = buf[i];
        return {first + n, std::errc{}};
    }
    return {last, std::errc::value_too_large};
}
#endif

}  // namespace eng
