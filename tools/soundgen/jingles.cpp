/*
 * Renders six short jingles as mono buffers and pairs them with output paths. The melodic ones
 * list notes that play() mixes into one line of plucked sound; the others synthesise sample by
 * sample or sing syllables. All six end in finish(), which adds a room, fixes the length and sets
 * the level, so the makers need not balance their peaks.
 */
#include <cmath>

#include "catalogue.hpp"
#include "instruments.hpp"

namespace soundgen {

namespace {

struct Note {
    double at, midi, length, gain;
};

Buffer play(const std::vector<Note>& notes, const PluckTone& tone) {
    Buffer out;
    for (const Note& n : notes) mixInto(out, pluck(midiHz(n.midi), n.length, tone), samples(n.at), static_cast<float>(n.gain));
    return out;
}

// The resize cuts the reverb tail or pads it with silence, so the fade-out has to follow it: a cut
// tail would otherwise stop on a nonzero sample. Both room inputs are the same signal and only the
// left output is kept.
Buffer finish(Buffer dry, double seconds, double wet) {
    Stereo room = reverb(dry, dry, wet, 0.7);
    Buffer out = room.left;
    out.resize(samples(seconds), 0.0f);
    normalize(out, 0.8f);
    declick(out, 0.002, 0.15);
    return out;
}

Buffer harpRun() {
    PluckTone harp{.partials = 6, .rolloff = 1.6, .decay = 0.6, .damping = 0.7, .release = 0.3};
    const double run[] = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84};
    std::vector<Note> notes;
    for (int i = 0; i < 11; ++i) notes.push_back({0.055 * i, run[i], 1.2, 0.6});
    for (double m : {72.0, 76.0, 79.0, 84.0}) notes.push_back({0.68, m, 1.1, 0.45});
    return finish(play(notes, harp), 2.0, 0.3);
}

// A sagging trombone: wah, wah, wah, waaah.
Buffer sadTrombone() {
    Biquad lp;
    double phase = 0;
    const double notes[] = {67, 66, 65, 64};
    Buffer out = render(1.3, [&](double t) {
        // The fourth note lasts past 1.0 s: at t = 1.1 the quotient is 4, min holds the index at 3
        // and local becomes 0.35.
        int i = std::min(3, static_cast<int>(t / 0.25));
        double local = t - 0.25 * i;
        double wobble = i == 3 ? 0.012 * std::sin(2 * pi * 6 * local) : 0;
        double hz = midiHz(notes[i] - 12) * (1 + wobble);
        // Accumulating the phase, rather than computing it from t, keeps the sawtooth continuous
        // when the pitch steps.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
        double length = i == 3 ? 0.85 : 0.2;
        double env = envAsr(local, 0.02, length, 0.05);
        // Within a short note the cutoff opens from 300 Hz to 1700 Hz at 0.125 s and closes again,
        // which makes the "wah".
        lp.setLowpass(300 + 1400 * std::sin(pi * std::min(1.0, local / (length + 0.05))), 1.4);
        return lp.process(static_cast<float>(2 * phase - 1)) * env;
    });
    return finish(out, 1.3, 0.15);
}

Buffer fallingMarimba() {
    PluckTone marimba{.partials = 3, .rolloff = 2.0, .decay = 0.35, .damping = 2.0, .release = 0.1, .ratios = {1, 3.98, 9.2}};
    return finish(play({{0, 76, 0.2, 0.6}, {0.15, 72, 0.2, 0.6}, {0.3, 69, 0.2, 0.6}, {0.45, 64, 0.5, 0.7}}, marimba), 1.0, 0.2);
}

Buffer disappointedVoice() {
    Buffer out = voice({{0, 'o', 0.25, 360, 340, 1}, {0, 'u', 0.45, 340, 230, 0.9}}, 41);
    return finish(out, 0.85, 0.15);
}

Buffer chromaticDrop() {
    PluckTone bell{.partials = 4, .rolloff = 1.4, .decay = 0.3, .damping = 0.8, .release = 0.1};
    Buffer out = play({{0, 83, 0.12, 0.5}, {0.13, 82, 0.12, 0.5}, {0.26, 81, 0.12, 0.5}, {0.39, 80, 0.3, 0.5}}, bell);
    mixInto(out, kick(0.8), samples(0.7), 0.6f);
    return finish(out, 1.0, 0.2);
}

Buffer whistleAndPlop() {
    SineOsc osc;
    // The envelope reaches zero at 0.48 s, just before the chord enters at 0.5 s.
    Buffer out = render(0.5, [&](double t) { return osc.next(glide(1500, 500, t / 0.45)) * envAsr(t, 0.01, 0.42, 0.06) * 0.5; });
    PluckTone soft{.partials = 5, .rolloff = 1.8, .decay = 0.5, .damping = 0.8, .release = 0.15};
    mixInto(out, play({{0, 57, 0.5, 0.5}, {0, 60, 0.5, 0.4}, {0, 64, 0.5, 0.4}}, soft), samples(0.5));
    return finish(out, 1.15, 0.2);
}

}  // namespace

std::vector<EffectFile> jingles() {
    return {
        {"sound/se/blackout_harp1.mp3", harpRun},   {"sound/se_lose_001.mp3", sadTrombone},
        {"sound/se_lose_002.mp3", fallingMarimba},  {"sound/se_lose_003.mp3", disappointedVoice},
        {"sound/se_lose_004.mp3", chromaticDrop},   {"sound/se_lose_005.mp3", whistleAndPlop},
    };
}

}  // namespace soundgen
