/*
 * Synthesises the stage sounds as mono buffers from oscillators, filtered noise and the shared
 * instruments, and lists each under its asset path. A typical maker renders its layers sample by
 * sample, mixes them, sets the final length, then normalizes and declicks, in that order, since
 * mixing and cutting change the peak and the end. Oscillators, filters and noise generators are
 * locals with fixed seeds, so a repeated call starts from the same state.
 */
#include <cmath>

#include "catalogue.hpp"
#include "instruments.hpp"

namespace soundgen {

namespace {

// Noise whose cutoff sweeps from 3200 down to 350 Hz in 0.25 s, over a short sine dropping from
// 160 to 90 Hz that gives it body.
Buffer puff() {
    Rng rng(21);
    SineOsc low;
    Biquad lp;
    Buffer out = render(0.4, [&](double t) {
        lp.setLowpass(glide(3200, 350, t / 0.25), 0.8);
        double air = lp.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.008, 0.02, 0.08);
        return air + 0.35 * low.next(glide(160, 90, t / 0.1)) * envAhd(t, 0.005, 0, 0.05);
    });
    normalize(out, 0.8f);
    declick(out);
    return out;
}

// A stone knocked out of the stack: bigger blocks sound lower.
Buffer knock(double hz, std::uint64_t seed) {
    Rng rng(seed);
    Biquad click = Biquad::bandpass(hz * 2.6, 1.2);
    PluckTone stone{.decay = 0.08, .damping = 0.9, .release = 0.05, .attack = 0.0008, .ratios = {1, 2.31, 3.93, 5.61}};
    Buffer out = pluck(hz, 0.3, stone);
    Buffer hit = render(0.03, [&](double t) { return click.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.0005, 0, 0.005); });
    mixInto(out, hit, 0, 0.6f);
    mixInto(out, kick(0.5), 0, 0.5f);
    out.resize(samples(0.35), 0.0f);
    normalize(out, 0.8f);
    declick(out);
    return out;
}

Buffer springBoing() {
    SineOsc a, b;
    Buffer out = render(0.65, [&](double t) {
        // The wobble bends the pitch by up to 30% nine times a second and shrinks by a factor of e
        // every 0.22 s, like a spring settling.
        double hz = glide(260, 440, t / 0.15) * (1 + 0.3 * std::sin(2 * pi * 9 * t) * std::exp(-t / 0.22));
        return (a.next(hz) + 0.25 * b.next(2 * hz)) * envAhd(t, 0.004, 0.05, 0.18);
    });
    normalize(out, 0.8f);
    declick(out);
    return out;
}

// The comic "you fell for it" twang.
Buffer stupidBoing() {
    Biquad lp = Biquad::lowpass(1400, 2.5);
    double phase = 0;
    Buffer out = render(0.8, [&](double t) {
        double hz = glide(230, 105, t / 0.6) * (1 + 0.28 * std::sin(2 * pi * 13 * t) * std::exp(-t / 0.45));
        // The phase is summed sample by sample because the pitch keeps changing; taking it as hz *
        // t would make it jump.
        phase += hz / sampleRate;
        phase -= std::floor(phase);
        double saw = 2 * phase - 1;
        return lp.process(static_cast<float>(saw)) * envAhd(t, 0.003, 0.08, 0.25);
    });
    normalize(out, 0.8f);
    declick(out);
    return out;
}

Buffer comicFall() {
    SineOsc a, b;
    Buffer out = render(0.72, [&](double t) {
        double hz = glide(1800, 280, t / 0.7) * (1 + 0.025 * std::sin(2 * pi * 7 * t));
        return (a.next(hz) + 0.15 * b.next(2 * hz)) * envAsr(t, 0.02, 0.62, 0.08);
    });
    // The whistle gets its level before the thud joins, so the balance between them does not
    // depend on the whistle's raw peak.
    normalize(out, 0.7f);
    Buffer thud = kick(1.0);
    mixInto(out, thud, samples(0.7), 0.9f);
    // The 0.35 s thud starts at 0.7 s and would end at 1.05 s, so its last 0.07 s are cut.
    out.resize(samples(0.98), 0.0f);
    normalize(out, 0.8f);
    declick(out);
    return out;
}

Buffer windWhistle() {
    Rng rng(8);
    SineOsc osc;
    Biquad bp;
    Buffer out = render(0.75, [&](double t) {
        double x = t / 0.7;
        // Both pieces give 1350 at x = 0.3 (t = 0.21 s), so the rise and the fall join without a
        // step.
        double contour = x < 0.3 ? glide(900, 1350, x / 0.3) : glide(1350, 600, (x - 0.3) / 0.7);
        double hz = contour * (1 + 0.03 * std::sin(2 * pi * 11 * t));
        bp.setBandpass(hz, 8);
        double env = envAsr(t, 0.06, 0.55, 0.14);
        return (0.6 * osc.next(hz) + 2.5 * bp.process(static_cast<float>(rng.bipolar()))) * env;
    });
    normalize(out, 0.75f);
    declick(out);
    return out;
}

Buffer brassStab(double note, double length) {
    Biquad lp;
    double phases[3] = {0, 0.3, 0.6};
    return render(length + 0.25, [&](double t) {
        lp.setLowpass(400 + 2600 * std::exp(-t / 0.08), 1.0);
        double sum = 0;
        for (int v = 0; v < 3; ++v) {
            // The voices sit 0.08 semitone below, on and above the note, and the third is also
            // doubled to the octave: note 43 gives 42.92, 43 and 43.08.
            double hz = midiHz(note + (v - 1) * 0.08) * (v == 2 ? 2 : 1);
            phases[v] += hz / sampleRate;
            phases[v] -= std::floor(phases[v]);
            sum += 2 * phases[v] - 1;
        }
        return lp.process(static_cast<float>(sum / 3)) * envAsr(t, 0.01, length, 0.22);
    });
}

Buffer deden() {
    Buffer out = brassStab(43, 0.1);
    mixInto(out, kick(0.8), 0, 0.5f);
    Buffer second = brassStab(48, 0.35);
    mixInto(second, kick(1.0), 0, 0.6f);
    mixInto(out, second, samples(0.2));
    out.resize(samples(0.85), 0.0f);
    normalize(out, 0.8f);
    declick(out, 0.002, 0.06);
    return out;
}

Buffer magicSparkle() {
    PluckTone bell{.decay = 0.35, .damping = 1.2, .release = 0.1, .ratios = {1, 2.76, 5.4}};
    const double notes[] = {76, 79, 83, 86, 88, 91, 95, 98};
    Buffer dry;
    for (int i = 0; i < 8; ++i) mixInto(dry, pluck(midiHz(notes[i]), 0.2, bell), samples(0.045 * i), 0.5f);
    Rng rng(13);
    Biquad hp = Biquad::highpass(8000, 0.7);
    Buffer shimmer = render(0.9, [&](double t) {
        double tremolo = 0.5 + 0.5 * std::sin(2 * pi * 23 * t);
        return hp.process(static_cast<float>(rng.bipolar())) * tremolo * envAsr(t, 0.2, 0.4, 0.3) * 0.25;
    });
    mixInto(dry, shimmer);
    Stereo wet = reverb(dry, dry, 0.3, 0.6);
    // Both inputs were the same buffer and effects are mono, so one side is enough; the resize
    // then cuts the reverb's long tail.
    Buffer out = wet.left;
    out.resize(samples(1.0), 0.0f);
    normalize(out, 0.75f);
    declick(out, 0.002, 0.1);
    return out;
}

Buffer cheer() {
    Rng rng(17);
    Buffer out;
    const double pitches[] = {330, 420, 380, 500, 290, 460};
    for (int v = 0; v < 6; ++v) {
        double p = pitches[v];
        // For p = 330 the pitch rises to 412.5 and falls back to 363; the second syllable has no
        // consonant and keeps the vowel, so it joins on smoothly.
        Buffer yay = voice({{'w', 'a', 0.35, p, p * 1.25, 1}, {0, 'a', 0.35, p * 1.25, p * 1.1, 0.8}}, 100 + v);
        mixInto(out, yay, samples(0.012 * v + 0.03 * rng.uniform()), 0.3f);
    }
    for (int c = 0; c < 14; ++c) mixInto(out, clap(200 + c), samples(0.05 + 0.7 * rng.uniform()), 0.12f);
    out.resize(samples(0.95), 0.0f);
    normalize(out, 0.8f);
    declick(out, 0.002, 0.12);
    return out;
}

}  // namespace

// The knocks are wrapped in lambdas to fix their pitch and seed; nothing is rendered until make is
// called.
std::vector<EffectFile> gameEffects() {
    return {
        {"sound/se/se_game_02.mp3", puff},
        {"sound/se/se_game_01b.mp3", [] { return knock(560, 31); }},
        {"sound/se/se_game_01c.mp3", [] { return knock(430, 32); }},
        {"sound/se/se_game_01d.mp3", [] { return knock(330, 33); }},
        {"sound/se/se_game_01e.mp3", [] { return knock(250, 34); }},
        {"sound/se/se_game_08b.mp3", springBoing},
        {"sound/se/stupid3.mp3", stupidBoing},
        {"sound/se/fall02.mp3", comicFall},
        {"sound/se/se_sys_14.mp3", windWhistle},
        {"sound/se/se_sys_11.mp3", deden},
        {"sound/se/trick.mp3", magicSparkle},
        {"sound/se/se_game_10.mp3", cheer},
    };
}

}  // namespace soundgen
