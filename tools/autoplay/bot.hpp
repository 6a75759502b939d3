#pragma once
// The autoplay bot: enters each play as the screens would, taps blocks chosen by trying them
// ahead in copies of the process, plays to the end, and prints one JSON line per play.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "autoplay/plan.hpp"
#include "autoplay/profile.hpp"

namespace eng {
class Engine;
}

namespace autoplay {

struct BotOptions {
    std::vector<PlaySpec> plays;
    std::uint64_t seed = 1;         ///< reported in each line
    int jobs = 1;                   ///< look-ahead copies at once
    double minutes = 0;             ///< > 0: play the list again and again for this much game time
    std::filesystem::path stats;    ///< empty: none; else a JSON line every ten game seconds
    double playLimitSeconds = 900;  ///< a play that runs this long is given up ("timeout")
    Profile profile = profiles().front();  ///< how it plays: expert unless told
};

/// Plays everything asked on an engine that game::start has started. Returns 0, or 1 when the
/// game could not be driven (a play that never starts); the lines already printed stay.
int play(eng::Engine& engine, const BotOptions& options, std::FILE* out);

/// Marks the tutorials read, so that plays start without them (call once the database is open).
void skipTutorials();

}  // namespace autoplay
