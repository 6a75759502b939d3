#pragma once

// Writes report.md and report.png for a set of plays.

#include <filesystem>
#include <string>
#include <vector>

#include "aggregate.hpp"
#include "play_line.hpp"
#include "run_info.hpp"

namespace levelcheck {

struct ReportWritten {
    Summary summary;
    std::vector<std::string> errors;  ///< one line for each file that could not be written
};

/// Aggregates the `hard` (or normal) level plays of `records` and writes DIR/report.md and
/// DIR/report.png; one failing file does not stop the other.
ReportWritten writeReports(const std::vector<Play>& records, const RunInfo& info, bool hard, int unreadableLines,
                           const std::filesystem::path& dir);

/// The chart's title: the variant, the size of the run and its clear rate.
std::string chartTitle(const Summary& summary);

}  // namespace levelcheck
