#pragma once
// The build's settings (server URLs, request token, store and web links, ids): config/settings.json,
// replaceable with --settings FILE. Values that are not in the file keep their built-in defaults.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app::common::settings {

struct Settings {
    std::string domain = "https://api.mipotafu.example/";
    std::string reviewDomain = "https://review-api.mipotafu.example/";
    std::string requestToken;
    std::string spreadsheetExport;
    std::string versionSheetId;
    std::string masterSheetId;
    int httpConnectTimeoutMs = 10000;
    int httpTimeoutMs = 30000;
    long long httpMaxBodyBytes = 4 * 1024 * 1024;  ///< largest answer body, after decoding
    std::string analyticsTrackingId;
    std::string pushProjectNumber;
    std::string adAppId;
    std::string adZoneId;
    std::string storeUrlIos, storeUrlAndroid;
    std::string reviewUrlIos, reviewUrlAndroid;
    std::string promotionUrl;
    std::string developerUrlIos, developerUrlAndroid;
    std::string supportMail;
    nlohmann::json raw = nlohmann::json::object();  ///< the whole file, for settings read elsewhere
};

/// Reads the file; a missing or malformed file gives an error text and leaves the settings unchanged.
std::optional<std::string> load(const std::filesystem::path& file);
/// Applies a JSON object over the current settings (fields absent from it stay as they are).
void apply(const nlohmann::json& object);
const Settings& get();
/// Back to the built-in defaults (for tests).
void reset();

}  // namespace app::common::settings
