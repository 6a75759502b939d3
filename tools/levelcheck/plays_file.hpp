#pragma once

// plays.jsonl: every play line of a run, one a line, sorted by level and seed.

#include <filesystem>
#include <string>
#include <vector>

#include "play_line.hpp"

namespace levelcheck {

struct PlaysFile {
    std::vector<Play> records;
    std::vector<std::string> problems;  ///< "FILE:LINE: why" for each line that could not be read
    std::string error;                  ///< set when the file itself could not be opened
};

/// Reads every line of `path`; blank lines are skipped, unreadable ones are listed in `problems`.
PlaysFile readPlaysFile(const std::filesystem::path& path);

/// Orders records by level (lines without one last), then seed, keeping arrival order otherwise.
void sortRecords(std::vector<Play>& records);

/// Writes each record's line, in the order given; returns an error line, empty on success.
std::string writePlaysFile(const std::filesystem::path& path, const std::vector<Play>& records);

}  // namespace levelcheck
