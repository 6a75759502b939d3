#pragma once

// What the report header says about how the plays were made; kept beside plays.jsonl as run.json
// so that a report rebuilt later says the same.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace levelcheck {

struct RunInfo {
    std::string date;    ///< local time the run started, "YYYY-MM-DD HH:MM"
    std::string binary;  ///< empty when unknown
    std::string build;   ///< what the binary was built from, such as a commit; empty when unknown
    std::string levels;  ///< as asked, such as "1-200"
    std::vector<std::uint64_t> seeds;
    bool hard = false;
    int jobs = 0;
    std::optional<double> wallSeconds;  ///< the whole run; empty when unknown
    int shardsTotal = 0, shardsRun = 0;
    bool interrupted = false;
    bool binaryChanged = false;  ///< the binary was rebuilt while the run went on
    std::string rebuiltFrom;  ///< the plays file a report was rebuilt from, else empty
};

/// The local time now as "YYYY-MM-DD HH:MM".
std::string localTimeNow();

/// Writes `info` as JSON; returns an error line, empty on success.
std::string writeRunInfo(const std::filesystem::path& path, const RunInfo& info);

/// Reads what writeRunInfo wrote; empty when the file is missing or unreadable.
std::optional<RunInfo> readRunInfo(const std::filesystem::path& path);

}  // namespace levelcheck
