#pragma once

// Runs the game's autoplay once per level and seed, several children at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play_line.hpp"

namespace levelcheck {

struct Shard {
    int level = 0;
    std::uint64_t seed = 0;
    std::string profile;  ///< the bot's player profile; empty: the bot's default (expert)
};

struct RunConfig {
    std::string binary;
    bool hard = false;
    int jobs = 1;
    double timeoutSeconds = 0;  ///< wall seconds a child may take; 0: no limit
    /// Holds logs/ (the stderr of broken runs) and tmp/ (a fresh data directory for each child).
    std::filesystem::path workDir;
    /// A binary that is missing or not executable for a moment is most likely being relinked: the
    /// start is tried this many times, this far apart, before the run counts as broken.
    int startAttempts = 30;
    double startRetrySeconds = 2;
};

struct RunProgress {
    int done = 0, total = 0, broken = 0;
    double elapsedSeconds = 0;
};

struct RunResult {
    std::vector<Play> records;  ///< plays and broken records in the order they came
    int shardsRun = 0;
    bool interrupted = false;
};

/// The command line for one shard: BINARY --autoplay level[-hard]:L --seed S --jobs 1 --data-dir DIR
/// [--profile P].
std::vector<std::string> childArguments(const RunConfig& config, const Shard& shard, const std::filesystem::path& dataDir);

/// Runs every shard, at most `config.jobs` at once, and keeps the first play line of each shard's own
/// level, seed and variant. A child that cannot start, exits non-zero, dies of a signal, runs past the
/// timeout, prints an unreadable, stray or repeated line, or no play at all adds a broken record
/// (holding the lines not counted); the play it printed still counts. `progress` is told after each
/// shard; when `stopRequested` turns true the running children are killed, their shards dropped, and
/// the run returns what finished.
RunResult runShards(const std::vector<Shard>& shards, const RunConfig& config,
                    const std::function<void(const RunProgress&)>& progress,
                    const std::function<bool()>& stopRequested);

}  // namespace levelcheck
