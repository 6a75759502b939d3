/*
 * Holds one Settings object in the running game and overlays JSON on it. load() checks the file
 * and hands it to apply(), which copies the known keys field by field and then merges every key
 * into raw. Each field is judged alone, so one bad value does not stop the others.
 */
#include "app/common/settings.hpp"
#include "game.hpp"

#include <cmath>
#include <fstream>

#include "eng/log.hpp"

namespace app::common::settings {
namespace {
Settings& state() { return game::part<Settings>(); }

// The conversion throws before the assignment, so a failed read cannot leave the field half
// changed.
template <typename T>
void take(const nlohmann::json& o, const char* key, T& field) {
    auto it = o.find(key);
    if (it == o.end()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        // A value of the wrong type keeps the default; the file is the player's to fix.
    }
}
// A whole number in [lo, hi]; anything else keeps the field as it is and says so in one line.
template <typename T>
void takeInRange(const nlohmann::json& o, const char* key, T& field, long long lo, long long hi) {
    auto it = o.find(key);
    if (it == o.end()) return;
    // NAN stands for "not a number at all": it fails every comparison below, so the negated test
    // rejects it along with fractions and values out of range.
    const double v = it->is_number() ? it->get<double>() : NAN;
    if (!(std::trunc(v) == v && v >= static_cast<double>(lo) && v <= static_cast<double>(hi))) {
        eng::logLine("settings", std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " +
                                     std::to_string(hi) + ", not " + it->dump().substr(0, 40) + "; using " +
                                     std::to_string(field));
        return;
    }
    // Checked as a double first, so 5000.0 is taken as 5000 while 5000.5 is refused, and the
    // narrowing to T stays within the given bounds.
    field = static_cast<T>(it->get<long long>());
}
}  // namespace

void apply(const nlohmann::json& o) {
    if (!o.is_object()) return;
    Settings& s = state();
    take(o, "domain", s.domain);
    take(o, "reviewDomain", s.reviewDomain);
    take(o, "requestToken", s.requestToken);
    take(o, "spreadsheetExport", s.spreadsheetExport);
    take(o, "versionSheetId", s.versionSheetId);
    take(o, "masterSheetId", s.masterSheetId);
    // Time-outs of 0 or below would mean "never"; ten minutes is longer than anyone waits.
    takeInRange(o, "httpConnectTimeoutMs", s.httpConnectTimeoutMs, 1, 600000);
    takeInRange(o, "httpTimeoutMs", s.httpTimeoutMs, 1, 600000);
    takeInRange(o, "httpMaxBodyBytes", s.httpMaxBodyBytes, 1024, 256LL * 1024 * 1024);
    take(o, "analyticsTrackingId", s.analyticsTrackingId);
    take(o, "pushProjectNumber", s.pushProjectNumber);
    take(o, "adAppId", s.adAppId);
    take(o, "adZoneId", s.adZoneId);
    take(o, "storeUrlIos", s.storeUrlIos);
    take(o, "storeUrlAndroid", s.storeUrlAndroid);
    take(o, "reviewUrlIos", s.reviewUrlIos);
    take(o, "reviewUrlAndroid", s.reviewUrlAndroid);
    take(o, "promotionUrl", s.promotionUrl);
    take(o, "developerUrlIos", s.developerUrlIos);
    take(o, "developerUrlAndroid", s.developerUrlAndroid);
    take(o, "supportMail", s.supportMail);
    // Merged key by key: applying a second object replaces the keys it has and keeps the rest.
    // Values refused above still land here as they were written.
    for (auto& [k, v] : o.items()) s.raw[k] = v;
}

std::optional<std::string> load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return "cannot read settings file " + file.string();
    // The false turns exceptions off; a syntax error comes back as a discarded value, tested on
    // the next line before anything is applied.
    nlohmann::json o = nlohmann::json::parse(in, nullptr, false);
    if (o.is_discarded() || !o.is_object()) return "settings file is not a JSON object: " + file.string();
    apply(o);
    return std::nullopt;
}

const Settings& get() { return state(); }

void reset() {
    // Assigning a fresh object empties raw as well; without a running game there is no state to
    // put back.
    if (game::running()) state() = Settings{};
}

}  // namespace app::common::settings
