#pragma once
// The random player: a replay file of taps, drags, two-finger touches, back keys, alert answers
// and focus losses, drawn from a seed. It sees nothing, so it aims at where the game's buttons
// usually are about half of the time and anywhere on the screen otherwise.
#include <cstdint>
#include <string>

namespace monkey {

/// How many ways into the game a run can start with: the top screen, the level select, a level
/// play, the challenge, the time attack.
inline constexpr int ROUTES = 5;

/// The replay for `frames` frames of one run, headed by "# seed N" (the game's seed): the route's
/// few fixed taps from the top screen, then random input.
std::string randomReplay(std::uint64_t seed, long long frames, int route = 0);

}  // namespace monkey
