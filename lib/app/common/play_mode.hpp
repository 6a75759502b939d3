#pragma once
// The three ways to play. Records, database keys and traces spell a mode as text ("level",
// "timeattack", "challenge"); the game reads that text where it comes in and compares modes through
// this enum, never through string literals of its own.
#include <optional>
#include <string_view>

namespace app {

enum class PlayMode { level, timeattack, challenge };

/// The mode a text names (exactly, case and all); nullopt for any other text.
std::optional<PlayMode> parsePlayMode(std::string_view text);

/// The text of a mode, as records, keys and traces spell it.
const char* modeName(PlayMode mode);

/// Whether `text` names `mode`.
inline bool isMode(std::string_view text, PlayMode mode) { return text == modeName(mode); }

}  // namespace app
