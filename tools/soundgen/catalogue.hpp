#pragma once
// Every sound file of the game and how to make it.
#include <functional>
#include <string>
#include <vector>

#include "synth.hpp"

namespace soundgen {

/// A mono effect: its path under the asset root and the function that renders it.
struct EffectFile {
    std::string path;
    std::function<Buffer()> make;
};

/// Effects of menus and screens: taps, blips, swishes, the sweat blip.
std::vector<EffectFile> uiEffects();
/// Effects of the stage: puffs, knocks, boings, falls, magic.
std::vector<EffectFile> gameEffects();
/// Short tunes: the success harp and the five failure jingles.
std::vector<EffectFile> jingles();
/// Voice-like chirps.
std::vector<EffectFile> voices();
/// Loudest sample of any effect as written: two effects that start together, plus the music under them
/// at its volume of 0.3, stay below full scale.
inline constexpr float effectPeak = 0.42f;

/// All of the above.
std::vector<EffectFile> allEffects();

/// Path of the background music under the asset root.
inline constexpr const char* mainThemePath = "sound/bgm/BGM1.mp3";

}  // namespace soundgen
