/*
 * Turns one line of JSON into a Play, and builds the Play and line for a run that broke. Parsing
 * reads the fields common to all plays first, as the outcome decides whether a reason or the
 * game's figures follow. One FieldReader goes through all these steps and keeps the first error,
 * so the steps need no checks between them and the caller looks once at the end.
 */
#include "play_line.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <utility>

namespace levelcheck {
namespace {

using nlohmann::json;

// Used in both directions: word to value when reading, value to word in outcomeName.
constexpr std::array<std::pair<Outcome, const char*>, 5> OUTCOMES{{
    {Outcome::Clear, "clear"},
    {Outcome::Fail, "fail"},
    {Outcome::Timeout, "timeout"},
    {Outcome::End, "end"},
    {Outcome::Broken, "broken"},
}};

/// Reads field `key` of `object` into `out`, or says why it cannot.
struct FieldReader {
    const json& object;
    // Once set, find() returns null, so the readers built on it leave their targets alone and the
    // first message survives.
    std::string error;

    const json* find(const char* key) {
        if (!error.empty()) return nullptr;
        const auto it = object.find(key);
        if (it == object.end()) {
            error = std::string("missing field \"") + key + "\"";
            return nullptr;
        }
        return &*it;
    }
    void fail(const char* key, const char* wanted) {
        error = std::string("field \"") + key + "\" should be " + wanted;
    }
    /// A whole number; "640.0" counts as one, since some writers print every number as a double.
    template <typename Int>
    void count(const char* key, Int& out, long long low, long long high) {
        const json* v = find(key);
        if (!v) return;
        // Comparing with floor accepts 640.0 and refuses 640.5.
        const bool whole = v->is_number_integer() || (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>());
        const double value = whole ? v->get<double>() : 0;
        // Checked before the cast, so a huge value such as 1e300 is refused rather than converted
        // out of range.
        if (!whole || value < double(low) || value > double(high)) {
            fail(key, ("a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str());
            return;
        }
        out = static_cast<Int>(v->is_number_integer() ? v->get<long long>() : static_cast<long long>(value));
    }
    void amount(const char* key, double& out) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_number() || v->get<double>() < 0) return fail(key, "a number from 0");
        out = v->get<double>();
    }
    void text(const char* key, std::string& out) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_string()) return fail(key, "a string");
        out = v->get<std::string>();
    }
    void flag(const char* key, bool& out) {
        const json* v = find(key);
        if (!v) return;
        if (!v->is_boolean()) return fail(key, "true or false");
        out = v->get<bool>();
    }
    void seed(std::uint64_t& out) {
        const json* v = find("seed");
        if (!v) return;
        // Takes only a non-negative number written as an integer, so 3.0 is refused here though
        // count() would accept it. A double cannot hold every 64-bit seed exactly.
        if (!v->is_number_unsigned()) return fail("seed", "a whole number from 0");
        out = v->get<std::uint64_t>();
    }
    void level(std::optional<int>& out) {
        const json* v = find("level");
        // An explicit null leaves the level empty, but a missing key is an error set by find().
        if (!v || v->is_null()) return;
        int n = 0;
        count("level", n, 1, 1'000'000);
        // A failed count leaves the level empty.
        if (error.empty()) out = n;
    }
    void outcome(Outcome& out, std::string& word) {
        text("outcome", word);
        if (!error.empty()) return;
        if (word.empty()) return fail("outcome", "a word such as \"clear\"");
        // An unknown word is no error: "draw" becomes Other, and the word itself stays in `word`.
        out = Outcome::Other;
        for (const auto& [value, name] : OUTCOMES) {
            if (word == name) out = value;
        }
    }
    // Goes round find(), so a missing or null field keeps the old value without an error. Other
    // types are kept as their JSON text: 3 becomes "3".
    void optionalText(const char* key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return;
        out = it->is_string() ? it->get<std::string>() : it->dump();
    }
};

void readCommon(FieldReader& r, Play& play) {
    r.text("mode", play.mode);
    r.level(play.level);
    r.flag("hard", play.hard);
    r.seed(play.seed);
    r.outcome(play.outcome, play.outcomeWord);
    // Other modes may have a null level.
    if (r.error.empty() && play.mode == "level" && !play.level) r.error = "a level play needs a level number";
}

void readFigures(FieldReader& r, Play& play) {
    constexpr long long MANY = 1'000'000'000;
    r.count("stars", play.stars, 0, 3);
    r.amount("score", play.score);
    r.count("knocked", play.knocked, 0, MANY);
    r.count("cells", play.cells, 0, MANY);
    r.count("taps", play.taps, 0, MANY);
    r.amount("game_s", play.gameSeconds);
    r.amount("wall_s", play.wallSeconds);
    // Compared only when both counts were read properly.
    if (r.error.empty() && play.knocked > play.cells) r.error = "more cells knocked than the stack holds";
}

}  // namespace

// Other has no entry in the table and so falls through to "other".
const char* outcomeName(Outcome outcome) {
    for (const auto& [value, name] : OUTCOMES) {
        if (value == outcome) return name;
    }
    return "other";
}

ParsedLine parsePlayLine(std::string_view line) {
    ParsedLine result;
    // With exceptions off, malformed text gives a discarded value, tested next.
    const json object = json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
    if (object.is_discarded()) {
        result.error = "not JSON";
        return result;
    }
    if (!object.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    FieldReader reader{object, {}};
    Play play;
    readCommon(reader, play);
    // Broken plays need a reason but no figures. If the common fields failed, the required reads
    // in either branch do nothing.
    if (play.outcome == Outcome::Broken) {
        reader.text("reason", play.reason);
        reader.optionalText("log", play.log);
    } else {
        readFigures(reader, play);
    }
    reader.optionalText("profile", play.profile);
    // A missing, null or empty profile all count as "expert".
    if (play.profile.empty()) play.profile = "expert";
    reader.optionalText("bot_version", play.botVersion);
    // "bot" is looked at only when "bot_version" gave nothing.
    if (play.botVersion.empty()) reader.optionalText("bot", play.botVersion);
    if (!reader.error.empty()) {
        result.error = reader.error;
        return result;
    }
    // The text is kept as it came, including fields not read above.
    play.line = std::string(line);
    result.play = std::move(play);
    return result;
}

// Fills the Play and a matching JSON line with the keys parsePlayLine requires of a broken play,
// so the line can be read back later.
Play makeBroken(int level, bool hard, std::uint64_t seed, const std::string& reason, const std::string& log,
                const std::vector<std::string>& uncounted, const std::string& profile) {
    Play play;
    play.profile = profile;
    play.mode = "level";
    play.level = level;
    play.hard = hard;
    play.seed = seed;
    play.outcome = Outcome::Broken;
    play.outcomeWord = "broken";
    play.reason = reason;
    play.log = log;
    json object{{"mode", "level"}, {"level", level}, {"hard", hard}, {"seed", seed}, {"outcome", "broken"},
                {"reason", reason}};
    // Left out for "expert", which parsePlayLine puts back when the field is missing.
    if (profile != "expert") object["profile"] = profile;
    if (!log.empty()) object["log"] = log;
    // Kept in the line only; the Play has no field set from it and parsePlayLine does not read it.
    if (!uncounted.empty()) object["uncounted_lines"] = uncounted;
    // Replace rather than throw on invalid UTF-8 that a child may have printed into the reason.
    play.line = object.dump(-1, ' ', false, json::error_handler_t::replace);
    return play;
}

}  // namespace levelcheck
