#pragma once

// One line of the game's autoplay output: a play of one level (or mode) with one seed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levelcheck {

/// "broken" is ours: a run whose child crashed, exited non-zero, timed out or printed no usable play.
/// Other is any word the bot may add later; such a play did not clear.
enum class Outcome { Clear, Fail, Timeout, End, Broken, Other };

struct Play {
    std::string mode;  ///< "level", "timeattack" or "challenge"
    std::optional<int> level;  ///< empty outside level mode
    bool hard = false;
    std::uint64_t seed = 0;
    Outcome outcome = Outcome::Fail;
    std::string outcomeWord;  ///< as written, so that an Other outcome can be named
    int stars = 0;
    double score = 0;
    int knocked = 0;
    int cells = 0;
    int taps = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    std::string profile = "expert";  ///< the bot's player profile; lines without one came from the expert
    std::string botVersion;  ///< empty when the line carries none
    std::string reason;      ///< broken runs: what went wrong, in words
    std::string log;         ///< broken runs: where the child's stderr was kept, if anywhere
    std::string line;        ///< the line exactly as received (without its newline)
};

struct ParsedLine {
    std::optional<Play> play;
    std::string error;  ///< one line naming the first problem; empty when `play` is set
};

/// Reads one JSON line. Unknown fields are ignored. Plays need every field the autoplay prints
/// (mode, level, hard, seed, outcome, stars, score, knocked, cells, taps, game_s, wall_s); broken
/// records need only mode, level, hard, seed, outcome and reason. The bot's version is read from
/// "bot_version" or "bot" when present.
ParsedLine parsePlayLine(std::string_view line);

/// A broken record for a level run, with its `line` filled in so that it round-trips through
/// parsePlayLine. `uncounted` keeps, under "uncounted_lines", what the run printed that was not
/// taken as its play, so that nothing it said is lost.
Play makeBroken(int level, bool hard, std::uint64_t seed, const std::string& reason, const std::string& log,
                const std::vector<std::string>& uncounted = {}, const std::string& profile = "expert");

/// The word used in the lines for `outcome` ("other" for Other).
const char* outcomeName(Outcome outcome);

}  // namespace levelcheck
