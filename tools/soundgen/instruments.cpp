/*
 * Builds the instruments, a small singing voice and a reverb from which sounds are mixed. Tuned
 * notes are sums of decaying sines under one envelope, percussion is a falling sine or seeded
 * noise through a filter, and the voice drives a saw through three moving band filters. No
 * function keeps state between calls, so equal arguments give equal sound. Final levels are left
 * to the caller.
 */
#include "instruments.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Adds a decaying sine partial by complex rotation (cheap and exact enough for seconds of sound).
void addPartial(Buffer& out, double hz, double amp, double tau, double phase) {
    // Sine and cosine are computed once here; each sample then turns the vector (zr, zi) by this
    // fixed step, while a shrinks by a factor of e every tau seconds.
    double w = 2 * pi * hz / sampleRate;
    double cr = std::cos(w), ci = std::sin(w);
    double zr = std::cos(phase), zi = std::sin(phase);
    double k = std::exp(-1.0 / (tau * sampleRate)), a = amp;
    for (float& s : out) {
        s += static_cast<float>(a * zi);
        double nr = zr * cr - zi * ci;
        zi = zr * ci + zi * cr;
        zr = nr;
        a *= k;
    }
}

// Correction that rounds off a saw's jump, for phase t and phase step dt. It is -1 at t = 0 and
// nears 1 just below t = 1, so subtracting it from a saw running from -1 to 1 brings both sides of
// the jump to 0.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

Buffer pluck(double hz, double length, const PluckTone& tone) {
    double total = length + tone.release;
    // The buffer ends with the release or five decay times past the length, whichever comes first.
    Buffer out(samples(std::min(total, length + 5 * tone.decay) + 0.001), 0.0f);
    std::vector<double> ratios = tone.ratios;
    if (ratios.empty())
        for (int k = 1; k <= tone.partials; ++k) ratios.push_back(k * (1 + tone.inharmonicity * k * k));
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        double f = hz * ratios[i];
        // Stopping instead of skipping relies on the ratios being in ascending order.
        if (f > 16000) break;
        double k = static_cast<double>(i + 1);
        // Higher partials are weaker and die sooner: with decay 0.08 and damping 0.9 the second
        // one has a decay of 0.08 / 1.9 = 0.042 s.
        addPartial(out, f, 1 / std::pow(k, tone.rolloff), tone.decay / (1 + tone.damping * (k - 1)), 0.3 * k);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / sampleRate;
        out[i] *= static_cast<float>(envAsr(t, tone.attack, length, tone.release));
    }
    return out;
}

Buffer bassNote(double hz, double length) {
    Buffer out(samples(length + 0.08), 0.0f);
    addPartial(out, hz, 1.0, 0.9, 0);
    addPartial(out, 2 * hz, 0.35, 0.35, 0);
    addPartial(out, 3 * hz, 0.12, 0.2, 0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // tanh comes before the envelope, so attack and release only scale the sound and do not
        // change its distortion.
        out[i] = static_cast<float>(std::tanh(1.4 * out[i]) * envAsr(t, 0.006, length, 0.07));
    }
    return out;
}

Buffer kick(double gain) {
    SineOsc osc;
    return render(0.35, [&](double t) {
        double hz = 45 + 110 * std::exp(-t / 0.03);
        return gain * osc.next(hz) * envAhd(t, 0.002, 0.01, 0.09);
    });
}

Buffer hat(std::uint64_t seed, double decay) {
    Rng rng(seed);
    Biquad hp = Biquad::highpass(7000, 0.7);
    return render(decay * 6, [&](double t) { return hp.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.001, 0, decay); });
}

Buffer clap(std::uint64_t seed) {
    Rng rng(seed);
    Biquad bp = Biquad::bandpass(1600, 1.2);
    return render(0.3, [&](double t) {
        double bursts = 0;
        // Taking the maximum rather than the sum keeps overlapping bursts from adding up; until a
        // burst starts, envAhd is handed a negative time.
        for (double at : {0.0, 0.009, 0.018}) bursts = std::max(bursts, envAhd(t - at, 0.001, 0, 0.006));
        double env = std::max(bursts, 0.8 * envAhd(t - 0.02, 0.002, 0, 0.07));
        return bp.process(static_cast<float>(rng.bipolar())) * env * 2.5;
    });
}

Buffer shaker(std::uint64_t seed) {
    Rng rng(seed);
    Biquad bp = Biquad::bandpass(6500, 1.5);
    return render(0.12, [&](double t) { return bp.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.012, 0, 0.025) * 2; });
}

// Centre frequencies of the three formants; 'a' and any unlisted name take the default.
Vowel vowel(char name) {
    switch (name) {
        case 'i': return {380, 2700, 3500};
        case 'u': return {420, 1500, 2700};
        case 'e': return {600, 2300, 3100};
        case 'o': return {600, 1000, 2900};
        default: return {950, 1500, 3000};
    }
}

Buffer voice(const std::vector<Syllable>& syllables, std::uint64_t seed) {
    double total = 0.02;
    for (const Syllable& s : syllables) total += s.seconds;
    Rng rng(seed);
    Buffer out(samples(total), 0.0f);
    Biquad f1, f2, f3;
    Biquad hiss = Biquad::highpass(3500, 0.7), burst = Biquad::bandpass(2500, 1.5);
    Vowel current = vowel(syllables.empty() ? 'a' : syllables.front().vowelName);
    double phase = 0, vibrato = 0;
    int index = 0;
    for (const Syllable& syl : syllables) {
        Vowel target = vowel(syl.vowelName);
        // 'w' and 'y' slide in from the vowels 'u' and 'i'; otherwise the sound moves on from the
        // previous syllable's vowel.
        Vowel from = syl.consonant == 'w' ? vowel('u') : syl.consonant == 'y' ? vowel('i') : current;
        int n = samples(syl.seconds);
        double consonantLen = syl.consonant == 's' ? 0.07 : syl.consonant == 'h' ? 0.05 : (syl.consonant == 'k' || syl.consonant == 't') ? 0.02 : 0.0;
        // index runs on across the syllables, and its bound keeps their separately converted
        // lengths from writing past the buffer.
        for (int i = 0; i < n && index < static_cast<int>(out.size()); ++i, ++index) {
            double t = static_cast<double>(i) / sampleRate, x = t / syl.seconds;
            double morph = std::min(1.0, t / 0.05);
            double fa = from.f1 + (target.f1 - from.f1) * morph, fb = from.f2 + (target.f2 - from.f2) * morph,
                   fc = from.f3 + (target.f3 - from.f3) * morph;
            // Retuning only every 16 samples saves work; i = 0 qualifies, so the filters are set
            // before a syllable's first sample.
            if ((i & 15) == 0) {
                f1.setBandpass(fa, 6);
                f2.setBandpass(fb, 10);
                f3.setBandpass(fc, 14);
            }
            vibrato += 2 * pi * 6.0 / sampleRate;
            double f0 = glide(syl.pitchFrom, syl.pitchTo, x) * (1 + 0.012 * std::sin(vibrato));
            double dt = f0 / sampleRate;
            phase += dt;
            if (phase >= 1) phase -= 1;
            double saw = 2 * phase - 1 - polyBlep(phase, dt);
            double voiced = f1.process(static_cast<float>(saw)) + 0.7 * f2.process(static_cast<float>(saw)) +
                            0.35 * f3.process(static_cast<float>(saw));
            // The voice waits for the consonant: an 's' in a 0.2 s syllable delays it by 0.07 s
            // and leaves a hold of 0.2 - 0.07 - 0.05 = 0.08 s.
            double vEnv = envAsr(t - consonantLen, 0.025, syl.seconds - consonantLen - 0.05, 0.05);
            // A dip to 30% of the level, centred on 15 ms, imitates the tap of the tongue.
            if (syl.consonant == 'r') vEnv *= 1 - 0.7 * std::exp(-std::pow((t - 0.015) / 0.008, 2));
            double noise = 0;
            if (syl.consonant == 's' || syl.consonant == 'h')
                noise = hiss.process(static_cast<float>(rng.bipolar())) * envAsr(t, 0.015, consonantLen - 0.02, 0.02) * (syl.consonant == 's' ? 0.5 : 0.25);
            else if (syl.consonant == 'k' || syl.consonant == 't')
                noise = burst.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.001, 0.004, 0.006) * 0.8;
            out[index] = static_cast<float>(syl.loudness * (voiced * vEnv * 1.5 + noise));
        }
        current = target;
    }
    // A small voice has little above its third formant; the raw pulse would sound buzzy.
    Biquad soften = Biquad::lowpass(6000, 0.7);
    for (float& x : out) x = soften.process(x);
    return out;
}

// Each side runs four parallel feedback delays into two more in series and adds the result to the
// unscaled input. The right side's delays are each 23 samples longer, so the two tails differ. The
// output is 1.5 s longer than the longer input to hold the tail, and an input counts as silence
// past its end.
Stereo reverb(const Buffer& left, const Buffer& right, double wet, double roomSize) {
    static const int combL[] = {1116, 1188, 1277, 1356}, combR[] = {1139, 1211, 1300, 1379};
    static const int allL[] = {556, 441}, allR[] = {579, 464};
    std::size_t n = std::max(left.size(), right.size()) + samples(1.5);
    Stereo out{Buffer(n, 0.0f), Buffer(n, 0.0f)};
    auto channel = [&](const Buffer& in, Buffer& dst, const int* combs, const int* alls) {
        std::vector<std::vector<float>> lines;
        std::vector<float> lowState(4, 0.0f);
        for (int c = 0; c < 4; ++c) lines.emplace_back(combs[c], 0.0f);
        std::vector<std::vector<float>> allLines{std::vector<float>(alls[0], 0.0f), std::vector<float>(alls[1], 0.0f)};
        std::vector<int> pos(6, 0);
        // This must stay below 1 or the tail would grow: a roomSize of 0.6 gives 0.868, and 1
        // gives 0.98.
        float feedback = static_cast<float>(0.7 + 0.28 * roomSize), damp = 0.3f;
        for (std::size_t i = 0; i < n; ++i) {
            float x = i < in.size() ? in[i] : 0.0f, acc = 0;
            for (int c = 0; c < 4; ++c) {
                float y = lines[c][pos[c]];
                // A low-pass inside the loop, so high frequencies lose more on each pass and the
                // tail darkens as it fades.
                lowState[c] = y * (1 - damp) + lowState[c] * damp;
                lines[c][pos[c]] = x * 0.25f + lowState[c] * feedback;
                pos[c] = (pos[c] + 1) % combs[c];
                acc += y;
            }
            for (int a = 0; a < 2; ++a) {
                float b = allLines[a][pos[4 + a]];
                allLines[a][pos[4 + a]] = acc + b * 0.5f;
                acc = b - acc * 0.5f;
                pos[4 + a] = (pos[4 + a] + 1) % alls[a];
            }
            dst[i] = x + static_cast<float>(wet) * acc;
        }
    };
    channel(left, out.left, combL, allL);
    channel(right, out.right, combR, allR);
    return out;
}

}  // namespace soundgen
