/*
 * Maps play modes to their texts and back; parsing compares with modeName, so the spellings stand
 * in one switch.
 */
#include "app/common/play_mode.hpp"

namespace app {

std::optional<PlayMode> parsePlayMode(std::string_view text) {
    // A new mode must join this list to be parsed.
    for (PlayMode mode : {PlayMode::level, PlayMode::timeattack, PlayMode::challenge})
        if (text == modeName(mode)) return mode;
    return std::nullopt;
}

const char* modeName(PlayMode mode) {
    switch (mode) {
        case PlayMode::level: return "level";
        case PlayMode::timeattack: return "timeattack";
        case PlayMode::challenge: return "challenge";
    }
    return "level";
}

}  // namespace app
