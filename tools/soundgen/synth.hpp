#pragma once
// Building blocks of the sound generator: sample buffers, a seeded noise source, oscillators,
// envelopes and filters. Everything is plain float arithmetic on 44.1 kHz buffers, so the same
// code always renders the same samples.
#include <cstdint>
#include <functional>
#include <vector>

namespace soundgen {

inline constexpr int sampleRate = 44100;
inline constexpr double pi = 3.14159265358979323846;

using Buffer = std::vector<float>;

/// Number of samples in `seconds` (rounded down).
int samples(double seconds);
/// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

/// Deterministic noise (xorshift64*): the same seed gives the same stream on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    /// Uniform in [0, 1).
    double uniform();
    /// Uniform in [-1, 1).
    double bipolar() { return 2 * uniform() - 1; }

private:
    std::uint64_t state_;
};

/// Attack, hold and exponential decay: rises linearly over `attack` s, holds for `hold` s, then
/// decays with time constant `decay` s. Zero before 0.
double envAhd(double t, double attack, double hold, double decay);
/// Linear attack, sustain at 1 until `length`, then a linear release over `release` s.
double envAsr(double t, double attack, double length, double release);

/// Phase-accumulating sine whose frequency may change per sample.
class SineOsc {
public:
    /// Next sample at `hz`.
    double next(double hz);
    double phase() const { return phase_; }

private:
    double phase_ = 0;
};

/// A frequency glide from `from` to `to` Hz, exponential in pitch, at fraction x in [0, 1].
double glide(double from, double to, double x);

/// RBJ biquad filter (direct form I).
class Biquad {
public:
    static Biquad lowpass(double hz, double q);
    static Biquad highpass(double hz, double q);
    /// Constant 0 dB peak gain band-pass.
    static Biquad bandpass(double hz, double q);
    /// Retunes a filter of the same kind in place (keeps its state, for sweeps).
    void setLowpass(double hz, double q);
    void setBandpass(double hz, double q);
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Adds `src` into `dst` from sample `at`, scaled by `gain`; grows `dst` when needed.
void mixInto(Buffer& dst, const Buffer& src, int at = 0, float gain = 1);
/// Scales so that the largest absolute sample is `peak` (a silent buffer stays silent).
void normalize(Buffer& buf, float peak);
/// Largest absolute sample.
float peakOf(const Buffer& buf);
/// Short linear fades at both ends so that no sound starts or stops with a click.
void declick(Buffer& buf, double fadeInSeconds = 0.002, double fadeOutSeconds = 0.01);
/// Renders `seconds` of fn(t) where t is the time in seconds.
Buffer render(double seconds, const std::function<double(double)>& fn);

}  // namespace soundgen
