#pragma once
// How the bot plays: a few named traits of a player, from the bot at its best to someone new to
// the game. Each play line names the profile that played it.
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

struct Profile {
    std::string name;
    int framesPerTap = 14;     ///< the quickest the next tap follows a tap (60 a second)
    int lookAheadFrames = 90;  ///< how far ahead each candidate tap is tried; 0: no look-ahead
    double randomShare = 0;    ///< share of taps on a random visible block instead of the chosen one
    double underHeroShare = 0; ///< without look-ahead: share of taps on the block under the hero
};

/// expert: 4 taps a second, every tap tried 1.5 s ahead. casual: 2 taps a second, 0.5 s ahead, a
/// quarter of the taps on a random block. novice: 1 tap a second, no look-ahead, the block under
/// the hero half the time, else a random one.
const std::vector<Profile>& profiles();
/// The profile of that name.
std::optional<Profile> findProfile(const std::string& name);
/// "expert, casual, novice", for messages.
std::string profileNames();

}  // namespace autoplay
