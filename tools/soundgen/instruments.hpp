#pragma once
// Instruments shared by the effects and the music: each renders one note or hit into a fresh
// mono buffer that starts at the note's onset.
#include <cstdint>
#include <vector>

#include "synth.hpp"

namespace soundgen {

/// The timbre of a plucked string or mallet, rendered additively so that it is band-limited.
struct PluckTone {
    int partials = 8;
    double rolloff = 1.2;       ///< partial k has amplitude 1 / k^rolloff
    double decay = 0.6;         ///< time constant of the fundamental, s
    double damping = 0.5;       ///< partial k decays (1 + damping (k - 1)) times faster
    double inharmonicity = 0;   ///< stretches partial k by (1 + inharmonicity k^2)
    double release = 0.08;      ///< fade after the note is let go, s
    double attack = 0.003;
    std::vector<double> ratios; ///< explicit partial ratios (bells); overrides `partials`
};

/// One plucked note of `hz` held for `length` s.
Buffer pluck(double hz, double length, const PluckTone& tone);
/// A soft, round bass note.
Buffer bassNote(double hz, double length);
/// Percussion.
Buffer kick(double gain = 1);
Buffer hat(std::uint64_t seed, double decay = 0.035);
Buffer clap(std::uint64_t seed);
Buffer shaker(std::uint64_t seed);

/// A vowel by its first three formants (Hz).
struct Vowel {
    double f1, f2, f3;
};
/// Vowels of a small, bright cartoon voice.
Vowel vowel(char name);

/// One syllable of a voice-like chirp: an optional consonant, then a vowel whose pitch glides.
struct Syllable {
    char consonant = 0;   ///< 0, 's', 'k', 't', 'h', 'w' (glide from u), 'y' (glide from i), 'r' (flap)
    char vowelName = 'a'; ///< a, i, u, e, o
    double seconds = 0.2;
    double pitchFrom = 400, pitchTo = 400;
    double loudness = 1;
};
/// Sings the syllables one after another with smooth formant transitions.
Buffer voice(const std::vector<Syllable>& syllables, std::uint64_t seed);

/// A small stereo room: returns {left, right} of `dry` plus its reverberation (tail included).
struct Stereo {
    Buffer left, right;
};
Stereo reverb(const Buffer& left, const Buffer& right, double wet, double roomSize = 0.8);

}  // namespace soundgen
