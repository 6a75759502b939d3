/*
 * Builds the list of spoken effects, pairing an output path with a lambda that synthesizes the
 * clip only when called, so asking for the list renders no audio. Each lambda hands its syllables
 * and its own seed to speak, which applies the same finishing steps to every clip.
 */
#include "catalogue.hpp"
#include "instruments.hpp"

namespace soundgen {

namespace {

Buffer speak(const std::vector<Syllable>& syllables, std::uint64_t seed) {
    Buffer out = voice(syllables, seed);
    normalize(out, 0.8f);
    declick(out, 0.002, 0.03);
    return out;
}

}  // namespace

std::vector<EffectFile> voices() {
    return {
        {"sound/se/sorry.mp3", [] { return speak({{'s', 'o', 0.26, 480, 450, 1}, {'r', 'i', 0.32, 440, 330, 0.9}}, 51); }},
        {"sound/se/voice_kyuukei_001.mp3",
         [] {
             // A 0 in the first field means no consonant letter: {0, 'u', ...} follows ku with a
             // second u.
             return speak({{'k', 'u', 0.18, 520, 560, 1}, {0, 'u', 0.1, 560, 540, 0.9}, {'k', 'e', 0.2, 600, 620, 1}, {0, 'i', 0.26, 620, 480, 0.9}},
                          52);
         }},
        {"sound/se/voice_start_001.mp3", [] { return speak({{'s', 'u', 0.14, 500, 520, 0.8}, {'t', 'a', 0.3, 560, 720, 1}, {'t', 'o', 0.24, 660, 600, 0.9}}, 53); }},
        {"sound/se/voice_waai_001.mp3", [] { return speak({{'w', 'a', 0.3, 450, 560, 1}, {0, 'a', 0.2, 560, 700, 1}, {0, 'i', 0.32, 720, 640, 0.9}}, 54); }},
    };
}

}  // namespace soundgen
