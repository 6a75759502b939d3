#pragma once
// The binary's command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    long long frames = 0;  ///< 0: until the game quits
    std::filesystem::path screenshot;
    int width = 0, height = 0;  ///< 0: the backend's default
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    bool seedGiven = false;  ///< --seed was on the command line
    std::filesystem::path settings;
    std::string device = "desktop";
    std::filesystem::path record, replay, trace;
    std::string autoplay;           ///< MODE[:WHICH] for the bot; empty: a player plays
    int jobs = 0;                   ///< look-ahead copies at once; 0: the bot's default
    double minutes = 0;             ///< > 0: the bot plays for this much game time
    std::filesystem::path stats;    ///< the bot's minute-by-minute figures
    std::string profile;            ///< how the bot plays (expert, casual, novice); empty: expert
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< one line; empty when the command line was good
};

/// Reads the flags (both "--flag value" and "--flag=value").
ParsedOptions parseOptions(const std::vector<std::string>& args);
/// The text of --help.
std::string usage();

}  // namespace app
