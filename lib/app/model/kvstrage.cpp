/*
 * Stores and reads named text values in the local database, with noted unsaved values in front of
 * the table. set() and remove() note the change first and then run the SQL; get() asks for a noted
 * value before it queries the row. Numbers become text through numberText(), and toNumber() turns
 * text back for callers that need a number.
 */
#include "app/model/kvstrage.hpp"

#include "eng/charconv.hpp"
#include <cmath>
#include <cstdlib>

#include "app/datasource/local.hpp"
#include "eng/log.hpp"

namespace app::model::kvstrage {

namespace local = app::datasource::local;

std::optional<std::string> get(const std::string& key) {
    if (key.empty()) return std::nullopt;
    if (auto waiting = local::unsavedValue(key)) return *waiting;
    auto row = local::getRow("SELECT key, value FROM kvstorage WHERE key = ?", {key});
    if (!row) return std::nullopt;
    const auto& value = (*row)["value"];
    if (value.is_string()) return value.get<std::string>();
    // A numeric cell is turned into text as well, so callers deal with one type: 3.0 comes back as
    // "3".
    if (value.is_number()) return numberText(value.get<double>());
    return std::nullopt;
}

void set(const std::string& key, const nlohmann::json& value) {
    if (key.empty() || value.is_null()) return;
    std::string text;
    if (value.is_string()) text = value.get<std::string>();
    else if (value.is_number_integer()) text = value.dump();
    else if (value.is_number()) text = numberText(value.get<double>());
    else if (value.is_boolean()) text = value.get<bool>() ? "true" : "false";
    else {
        // Lists and objects end here, before anything is noted or written.
        eng::logLine("kvstrage", "no text form for the value of " + key + "; kept the stored one");
        return;
    }
    local::noteUnsavedValue(key, text);
    local::exec("INSERT OR REPLACE INTO kvstorage (key, value) VALUES (?, ?)", {key, text});
}

void remove(const std::string& key) {
    if (key.empty()) return;
    local::noteUnsavedValue(key, std::nullopt);
    local::exec("DELETE FROM kvstorage WHERE key = ?", {key});
}

std::string numberText(double value) {
    // Whole numbers in the exactly representable range print without ".0" or an exponent.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return std::to_string(static_cast<long long>(value));
    char buf[32];
    auto [end, ec] = eng::to_chars(buf, buf + sizeof buf, value);
    // If the conversion fails, std::to_string() steps in with its fixed six decimals.
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

std::optional<double> toNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const char* begin = text->c_str();
    char* end = nullptr;
    // strtod() skips leading blanks itself, and the loop below skips trailing ones. It also
    // accepts "inf", "nan" and hexadecimal text, so a result need not be finite.
    double v = std::strtod(begin, &end);
    if (end == begin) return std::nullopt;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Anything left over rejects the whole text: "12 " gives 12, but "12px" stops at "p" and gives
    // nothing.
    if (*end != '\0') return std::nullopt;
    return v;
}

}  // namespace app::model::kvstrage
