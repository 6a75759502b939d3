#pragma once

// The command line of levelcheck.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace levelcheck {

struct Options {
    bool help = false;
    std::string binary;
    std::string build;  ///< what the binary was built from, such as a commit; for the report
    std::string levelsText = "1-200";
    std::vector<std::uint64_t> levels;
    std::vector<std::uint64_t> seeds{1, 2, 3};
    std::vector<std::string> profiles;  ///< the bot's player profiles; empty: its default (expert)
    bool levelsGiven = false, seedsGiven = false;
    int jobs = 1;  ///< defaults to the cores less one
    bool hard = false, hardGiven = false;
    double timeoutSeconds = 1800;
    std::filesystem::path out, from;
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< one line; empty when the command line was good
};

/// Reads the flags ("--flag value" or "--flag=value"); `cores` sets the default of --jobs.
ParsedOptions parseOptions(const std::vector<std::string>& args, unsigned cores);

/// The text of --help.
std::string usage();

}  // namespace levelcheck
