/*
 * Renders eight short effects and pairs them with output paths. Most layer sine oscillators or
 * plucked tones with filtered noise under separate envelopes, then normalise to a level of their
 * own. Generators and filters are local to a maker, and noise seeds are fixed, so repeated calls
 * give the same samples.
 */
#include <cmath>

#include "catalogue.hpp"
#include "instruments.hpp"

namespace soundgen {

namespace {

Buffer tap() {
    Rng rng(11);
    SineOsc a, b;
    Biquad click = Biquad::bandpass(4000, 1);
    Buffer out = render(0.09, [&](double t) {
        double hz = glide(1500, 1150, t / 0.03);
        double tone = (a.next(hz) + 0.3 * b.next(2 * hz)) * envAhd(t, 0.001, 0.002, 0.016);
        return tone + click.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.0005, 0, 0.0015);
    });
    normalize(out, 0.7f);
    return out;
}

// The release starts 30 ms before the end and reaches zero exactly there, so `seconds` must exceed
// 0.03.
Buffer blip(double hz, double seconds) {
    SineOsc a, b;
    return render(seconds, [&](double t) { return (a.next(hz) + 0.2 * b.next(3 * hz)) * envAsr(t, 0.004, seconds - 0.03, 0.03); });
}

Buffer cancel() {
    Buffer out = blip(880, 0.07);
    // The first blip ends at 70 ms, leaving a 5 ms gap before the lower one.
    mixInto(out, blip(587, 0.11), samples(0.075));
    normalize(out, 0.7f);
    declick(out);
    return out;
}

Buffer decide() {
    PluckTone bell{.partials = 4, .rolloff = 1.5, .decay = 0.22, .damping = 1.0};
    Buffer out = pluck(midiHz(84), 0.08, bell);
    // Seven semitones higher and entering at 70 ms, while the first note is still held, so the two
    // overlap.
    mixInto(out, pluck(midiHz(91), 0.25, bell), samples(0.07));
    normalize(out, 0.75f);
    declick(out);
    return out;
}

Buffer poko() {
    Rng rng(5);
    SineOsc osc;
    Biquad pop = Biquad::bandpass(1800, 2);
    Buffer out = render(0.15, [&](double t) {
        double body = osc.next(glide(700, 260, t / 0.06)) * envAhd(t, 0.002, 0.004, 0.035);
        return body + 0.4 * pop.process(static_cast<float>(rng.bipolar())) * envAhd(t, 0.0005, 0, 0.003);
    });
    normalize(out, 0.8f);
    declick(out);
    return out;
}

Buffer cupDown() {
    SineOsc thump;
    Buffer out = render(0.08, [&](double t) { return 0.6 * thump.next(glide(180, 110, t / 0.05)) * envAhd(t, 0.001, 0, 0.025); });
    PluckTone clink{.decay = 0.12, .damping = 0.6, .release = 0.05, .attack = 0.0005, .ratios = {1, 1.58, 2.41, 3.3}};
    mixInto(out, pluck(2100, 0.3, clink), 0, 0.5f);
    // A quieter, slightly higher second clink 65 ms later sounds like a bounce. mixInto()
    // lengthens the 80 ms thump to hold both.
    mixInto(out, pluck(2180, 0.2, clink), samples(0.065), 0.22f);
    normalize(out, 0.75f);
    declick(out);
    return out;
}

Buffer swish() {
    Rng rng(3);
    SineOsc osc;
    Biquad bp;
    Buffer out = render(0.3, [&](double t) {
        double x = t / 0.24;
        bp.setBandpass(glide(600, 5000, x), 1.8);
        // The envelope is silent from 0.21 s, where x is 0.875, so the sweep is heard only up to
        // about 3800 Hz.
        double env = envAsr(t, 0.09, 0.12, 0.09);
        return (bp.process(static_cast<float>(rng.bipolar())) * 1.5 + 0.15 * osc.next(glide(500, 1500, x))) * env;
    });
    normalize(out, 0.7f);
    declick(out);
    return out;
}

Buffer whistleUp() {
    SineOsc osc;
    Buffer out = render(0.28, [&](double t) {
        // The vibrato is 18 Hz and 1 % deep; the glide stays at 2000 Hz from 0.2 s on.
        double hz = glide(500, 2000, t / 0.2) * (1 + 0.01 * std::sin(2 * pi * 18 * t));
        return osc.next(hz) * envAsr(t, 0.01, 0.19, 0.07);
    });
    normalize(out, 0.7f);
    return out;
}

// Short enough that the 240 ms repeat of the sweat loop always hears a whole blip.
Buffer sweatBlip() {
    SineOsc osc;
    // The pitch rise is over after 50 ms, and the envelope has nearly died away by 130 ms.
    Buffer out = render(0.13, [&](double t) { return osc.next(glide(1800, 2600, t / 0.05)) * envAhd(t, 0.003, 0.02, 0.018); });
    normalize(out, 0.6f);
    declick(out);
    return out;
}

}  // namespace

// Lists the makers without running them; sound is rendered only when an entry's make() is called.
std::vector<EffectFile> uiEffects() {
    return {
        {"sound/se/se_menu_01.mp3", tap},      {"sound/se/se_menu_02.mp3", cancel},
        {"sound/se/se_sys_07.mp3", decide},    {"sound/se/se_menu_05.mp3", poko},
        {"sound/se/putting_a_cup2.mp3", cupDown}, {"sound/se/se_menu_03.mp3", swish},
        {"sound/se/pyu2.mp3", whistleUp},      {"sound/se/pyu3.mp3", sweatBlip},
    };
}

}  // namespace soundgen
