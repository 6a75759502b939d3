#pragma once
// The replay file: one input event a line, frames counted from 1, positions in content units.
//   <frame> touch <id> began|moved|ended|cancelled <x> <y>
//   <frame> key <name> down|up      ("focus" down/up: the app went away and came back)
//   <frame> alert <button number from 1>
// "#" starts a comment; blank lines are ignored. A recording starts with "# seed N", the seed of
// the run. Tools outside the game read and write it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <istream>
#include <string>
#include <vector>

namespace eng {

struct ReplayEvent {
    enum class Kind { touch, key, alert };
    long long frame = 1;
    Kind kind = Kind::touch;
    int touchId = 0;
    int phase = 0;  ///< TouchPhase or KeyPhase as a number
    double x = 0, y = 0;
    std::string key;
    int button = 0;
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayParse {
    std::vector<ReplayEvent> events;
    int errorLine = 0;  ///< 1-based line of the first bad line; 0 when all were good
    std::string error;
    bool ok() const { return errorLine == 0 && error.empty(); }
};

/// Reads a whole replay. Frames must not go backwards.
ReplayParse parseReplay(std::istream& in);
/// Reads a replay file; a file that cannot be opened is an error on line 0 with a message.
ReplayParse parseReplayFile(const std::filesystem::path& file);
/// The seed a recording names in its "# seed N" line (among the comments before the first
/// event), or none.
std::optional<std::uint64_t> replaySeed(const std::filesystem::path& file);
/// One line of the file (without the newline), numbers written so that they read back exactly.
std::string formatReplayEvent(const ReplayEvent& e);

}  // namespace eng
