/*
 * Keeps one fixed table of play styles, built on first use; the lookup by name and the list of
 * names both read it, so a new entry shows up in both.
 */
#include "autoplay/profile.hpp"

namespace autoplay {

const std::vector<Profile>& profiles() {
    static const std::vector<Profile> all = {
        {.name = "expert", .framesPerTap = 14, .lookAheadFrames = 90, .randomShare = 0, .underHeroShare = 0},
        {.name = "casual", .framesPerTap = 30, .lookAheadFrames = 30, .randomShare = 0.25, .underHeroShare = 0},
        {.name = "novice", .framesPerTap = 60, .lookAheadFrames = 0, .randomShare = 0, .underHeroShare = 0.5},
    };
    return all;
}

// The match is exact and case-sensitive, and the caller gets its own copy.
std::optional<Profile> findProfile(const std::string& name) {
    for (const Profile& p : profiles())
        if (p.name == name) return p;
    return std::nullopt;
}

std::string profileNames() {
    std::string out;
    for (const Profile& p : profiles()) out += (out.empty() ? "" : ", ") + p.name;
    return out;
}

}  // namespace autoplay
