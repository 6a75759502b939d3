/*
 * Implements the sample-level tools: time and pitch conversion, noise, envelopes, oscillator,
 * filters and buffer operations. render() calls a function once per sample in time order, which
 * oscillators, filters and noise captured by that function rely on, since they advance one sample
 * per call.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>

namespace soundgen {

int samples(double seconds) { return static_cast<int>(seconds * sampleRate); }

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Xorshift never leaves a zero state, hence the 1 added in the constructor, which covers seed 0.
// The shift by 11 leaves 53 bits, as many as a double holds exactly, so scaling by 2^-53 stays
// below 1.
double Rng::uniform() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
}

// A zero attack skips the division and starts at full level. The decay never quite reaches zero,
// so a buffer may end on a small nonzero value.
double envAhd(double t, double attack, double hold, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1;
    return std::exp(-(t - hold) / decay);
}

double envAsr(double t, double attack, double length, double release) {
    if (t < 0) return 0;
    double level = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    if (t <= length) return level;
    // A zero release gives minus infinity here, and so silence right after `length`.
    double r = 1 - (t - length) / release;
    return r > 0 ? level * r : 0;
}

double SineOsc::next(double hz) {
    double out = std::sin(2 * pi * phase_);
    // Advancing after reading makes the first sample 0; wrapping keeps the phase small and
    // precise.
    phase_ += hz / sampleRate;
    phase_ -= std::floor(phase_);
    return out;
}

double glide(double from, double to, double x) {
    x = std::clamp(x, 0.0, 1.0);
    // Both ends must be positive. Halfway from 1500 to 500 Hz this gives about 866 Hz, the middle
    // in pitch.
    return from * std::pow(to / from, x);
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::setLowpass(double hz, double q) {
    // The cap at 19845 Hz keeps the filter below half the sample rate.
    double w = 2 * pi * std::min(hz, sampleRate * 0.45) / sampleRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

void Biquad::setBandpass(double hz, double q) {
    double w = 2 * pi * std::min(hz, sampleRate * 0.45) / sampleRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    set(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::lowpass(double hz, double q) {
    Biquad f;
    f.setLowpass(hz, q);
    return f;
}

Biquad Biquad::highpass(double hz, double q) {
    Biquad f;
    double w = 2 * pi * std::min(hz, sampleRate * 0.45) / sampleRate, c = std::cos(w), a = std::sin(w) / (2 * q);
    f.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
    return f;
}

Biquad Biquad::bandpass(double hz, double q) {
    Biquad f;
    f.setBandpass(hz, q);
    return f;
}

float Biquad::process(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void mixInto(Buffer& dst, const Buffer& src, int at, float gain) {
    // A negative start would wrap around in the unsigned size arithmetic below, so nothing is
    // mixed.
    if (at < 0) return;
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

float peakOf(const Buffer& buf) {
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    return peak;
}

void normalize(Buffer& buf, float peak) {
    float current = peakOf(buf);
    if (current <= 0) return;
    float k = peak / current;
    for (float& s : buf) s *= k;
}

void declick(Buffer& buf, double fadeInSeconds, double fadeOutSeconds) {
    // Fades are limited to the buffer's length. An empty one skips both loops and so the division
    // by zero.
    int in = std::min<int>(samples(fadeInSeconds), static_cast<int>(buf.size()));
    int out = std::min<int>(samples(fadeOutSeconds), static_cast<int>(buf.size()));
    for (int i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / out;
}

Buffer render(double seconds, const std::function<double(double)>& fn) {
    Buffer out(samples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(fn(static_cast<double>(i) / sampleRate));
    return out;
}

}  // namespace soundgen
