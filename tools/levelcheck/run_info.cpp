/*
 * Keeps the facts of a run's header as one JSON object, and supplies the local time in the form
 * the header uses. Writing reports failure as a line of text, while reading gives either a whole
 * RunInfo or nothing. The field rebuiltFrom is not written, so it is empty in whatever is read
 * back.
 */
#include "run_info.hpp"

#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>

namespace levelcheck {

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The pattern gives 16 characters for a four-digit year, which with the closing zero fits well
    // within 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string writeRunInfo(const std::filesystem::path& path, const RunInfo& info) {
    nlohmann::json j{{"date", info.date},       {"binary", info.binary}, {"build", info.build},
                     {"levels", info.levels},   {"seeds", info.seeds},
                     {"hard", info.hard},       {"jobs", info.jobs},
                     {"shards_total", info.shardsTotal}, {"shards_run", info.shardsRun},
                     {"interrupted", info.interrupted}, {"binary_changed", info.binaryChanged}};
    // Left out when unknown, so that reading it back gives an empty optional and not a run of 0
    // seconds.
    if (info.wallSeconds) j["wall_s"] = *info.wallSeconds;
    std::ofstream out(path, std::ios::trunc);
    // The replace handler swaps invalid UTF-8, say in a path, for a substitute character; the
    // default handler would throw.
    out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Closing flushes the buffer, so a write that fails only at the end still shows in the check
    // below.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

std::optional<RunInfo> readRunInfo(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    const auto j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a parse failure yields a discarded value, which is no object and so
    // ends here too.
    if (!j.is_object()) return std::nullopt;
    try {
        RunInfo info;
        // A missing key takes the default given here; a key of the wrong type throws and drops the
        // whole result.
        info.date = j.value("date", "");
        info.binary = j.value("binary", "");
        info.build = j.value("build", "");
        info.levels = j.value("levels", "");
        info.seeds = j.value("seeds", std::vector<std::uint64_t>{});
        info.hard = j.value("hard", false);
        info.jobs = j.value("jobs", 0);
        info.shardsTotal = j.value("shards_total", 0);
        info.shardsRun = j.value("shards_run", 0);
        info.interrupted = j.value("interrupted", false);
        info.binaryChanged = j.value("binary_changed", false);
        if (j.contains("wall_s") && j["wall_s"].is_number()) info.wallSeconds = j["wall_s"].get<double>();
        return info;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a field of the wrong type: the header falls back to what the plays say
    }
}

}  // namespace levelcheck
