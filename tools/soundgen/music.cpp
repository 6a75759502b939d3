/*
 * Turns a list of bars into a stereo loop. arrange() drives an Arranger, which expands chord,
 * melody and section into a flat list of events; renderLoop() then synthesises these one by one,
 * pans and mixes them, adds reverb and folds the end over the start. Time is counted in eighths
 * until the sound is rendered and placed. The Arranger's bar and sourceBar must be set before its
 * other methods run, because add() reads both.
 */
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "music.hpp"

namespace soundgen {

namespace {

constexpr double eighthSeconds = 60.0 / tempoBpm / 2;

// 11025 samples at 120 bpm. Rounding the eighth rather than the bar keeps a bar exactly eight of
// these long.
int eighthSamples() { return samples(eighthSeconds); }

int pitchClass(char letter) {
    static const std::map<char, int> classes = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    auto it = classes.find(letter);
    if (it == classes.end()) throw std::runtime_error(std::string("bad note letter ") + letter);
    return it->second;
}

/// Root pitch class and triad intervals of a chord name.
std::vector<int> chordTones(const std::string& chord) {
    // Only the first letter and an 'm' right after it are read. "Am" has root 9 and yields {9, 0,
    // 4}.
    int root = pitchClass(chord.at(0));
    bool minor = chord.size() > 1 && chord[1] == 'm';
    return {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12};
}

/// The pitch of class pc lying in [low, low + 12).
int inRange(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

// `bar` is the position in the render, `sourceBar` the bar of the score played there. They differ
// once the render runs past the score: with 32 bars, bar 32 has sourceBar 0.
struct Arranger {
    std::vector<Event> events;
    int bar = 0;
    int sourceBar = 0;

    // The gain is varied by a factor from 0.9 to 1.1. Chord notes of one voice at the same onset
    // share a seed and so the same factor, which keeps the chord balanced.
    void add(double eighth, double midi, double length, double gain, Voice voice) {
        // Seeded by the bar of the score (not of the render) so that a repeated bar is identical.
        Rng rng(static_cast<std::uint64_t>(sourceBar * 1000 + eighth * 16 + static_cast<int>(voice) * 7 + 1));
        events.push_back({bar, eighth, midi, length, gain * (0.9 + 0.2 * rng.uniform()), voice});
    }

    // A rest adds no event but still moves the onset on. Nothing here stops at eight eighths, so a
    // longer line would run into the next bar.
    void melody(const Bar& b, Voice voice, double transpose, double gain) {
        double at = 0;
        for (auto [midi, length] : parseMelody(b.melody)) {
            if (midi >= 0) add(at, midi + transpose, length, gain, voice);
            at += length;
        }
    }

    void comp(const Bar& b) {
        std::vector<int> tones = chordTones(b.chord);
        // Folding the tones into the twelve semitones from 55 up keeps chords close together
        // whatever their root: C major becomes 60, 64 and 55.
        auto chord = [&](double at, double length, double gain) {
            for (int pc : tones) add(at, inRange(pc, 55), length, gain, Voice::comp);
        };
        switch (b.section) {
            case Section::verse:
            case Section::verseAgain:
                for (double at : {1.0, 3.0, 5.0, 7.0}) chord(at, 0.6, 0.16);
                break;
            case Section::chorus:
                for (double at : {0.0, 2.0, 4.0, 6.0}) chord(at, 1.5, 0.15);
                break;
            case Section::bridge:
                chord(0, 6, 0.14);
                for (int i = 0; i < 8; ++i) add(i, inRange(tones[i % 3], 67), 0.8, 0.1, Voice::mallet);
                break;
        }
        if (b.section == Section::verseAgain)
            for (int i = 0; i < 8; ++i) add(i + 0.5, inRange(tones[(i * 2) % 3], 72), 0.4, 0.07, Voice::bell);
    }

    void bass(const Bar& b) {
        // The root lies in 36 to 47 and the steps below count semitones above it, so for Am the
        // root is 45, the fifth 52 and the octave 57.
        int root = inRange(chordTones(b.chord)[0], 36);
        struct Step {
            double at, interval, length;
        };
        static const std::vector<Step> walking = {{0, 0, 1.5}, {3, 0, 0.8}, {4, 7, 1.5}, {6, 12, 0.8}, {7, 7, 0.8}};
        static const std::vector<Step> bouncing = {{0, 0, 1.5}, {2, 0, 0.8}, {3, 7, 0.8}, {4, 12, 1.5}, {6, 7, 0.8}, {7, 4, 0.8}};
        static const std::vector<Step> held = {{0, 0, 3.5}, {4, 7, 3.5}};
        const std::vector<Step>& steps = b.section == Section::bridge ? held : b.section == Section::chorus ? bouncing : walking;
        for (const Step& s : steps) add(s.at, root + s.interval, s.length, 0.5, Voice::bass);
    }

    // Pitch is passed as 0 because renderEvent() uses neither pitch nor length for drums.
    void drums(const Bar& b, bool lastOfSection) {
        bool bridge = b.section == Section::bridge;
        for (double at : bridge ? std::vector<double>{0, 5} : std::vector<double>{0, 4}) add(at, 0, 1, 0.8, Voice::kick);
        for (double at : bridge ? std::vector<double>{6} : std::vector<double>{2, 6}) add(at, 0, 1, 0.35, Voice::clap);
        for (int i = 0; i < 8; ++i) add(i, 0, 1, i % 2 ? 0.28 : 0.12, Voice::hat);
        if (b.section == Section::chorus || b.section == Section::verseAgain) {
            for (int i = 0; i < 16; ++i) add(i * 0.5, 0, 0.5, i % 2 ? 0.18 : 0.1, Voice::shaker);
            add(7, 0, 1, 0.15, Voice::openHat);
        }
        // The fill is added on top of the regular clap at 6, its gain rising from 0.2 to 0.275
        // before variation.
        if (lastOfSection)
            for (double at : {6.0, 6.5, 7.0, 7.5}) add(at, 0, 0.5, 0.2 + 0.05 * (at - 6), Voice::clap);
    }
};

Buffer renderEvent(const Event& e) {
    double length = e.eighths * eighthSeconds;
    switch (e.voice) {
        case Voice::lead: return pluck(midiHz(e.midi), length, {.partials = 10, .rolloff = 1.1, .decay = 0.45, .damping = 0.55, .release = 0.05});
        case Voice::bell: return pluck(midiHz(e.midi), length, {.decay = 0.6, .damping = 1.5, .release = 0.2, .ratios = {1, 2.76, 5.4, 8.9}});
        case Voice::mallet: return pluck(midiHz(e.midi), length, {.decay = 0.4, .damping = 2, .release = 0.1, .ratios = {1, 3.98, 9.2}});
        case Voice::comp:
            // Of the chords comp() writes, only the bridge's, six eighths long, exceeds 3 and
            // rings with the long decay; those of 0.6 and 1.5 eighths stay short.
            return pluck(midiHz(e.midi), length, {.partials = 5, .rolloff = 1.8, .decay = e.eighths > 3 ? 1.2 : 0.3, .damping = 0.8, .release = 0.06});
        case Voice::bass: return bassNote(midiHz(e.midi), length);
        case Voice::kick: return kick();
        case Voice::clap: return clap(static_cast<std::uint64_t>(e.bar % 97 * 16 + e.eighth * 2));
        // Seeded by the onset alone, so a given place in the bar has the same hat noise in every
        // bar.
        case Voice::hat: return hat(static_cast<std::uint64_t>(e.eighth * 2 + 3));
        case Voice::openHat: return hat(77, 0.12);
        case Voice::shaker: return shaker(static_cast<std::uint64_t>(e.eighth * 2 + 5));
    }
    return {};
}

// Position from -1 (left) to 1 (right). Bass and kick fall to the default and stay in the centre.
double panOf(Voice v) {
    switch (v) {
        case Voice::lead: return -0.15;
        case Voice::bell: return 0.3;
        case Voice::mallet: return -0.3;
        case Voice::comp: return 0.35;
        case Voice::clap: return 0.1;
        case Voice::hat:
        case Voice::openHat: return 0.3;
        case Voice::shaker: return -0.35;
        default: return 0;
    }
}

}  // namespace

int barSamples() { return eighthSamples() * eighthsPerBar; }

std::vector<std::pair<double, double>> parseMelody(const std::string& line) {
    std::vector<std::pair<double, double>> notes;
    std::istringstream in(line);
    std::string token;
    while (in >> token) {
        auto colon = token.find(':');
        // Rejecting an empty name here is what lets name[0] be read below.
        if (colon == std::string::npos || colon == 0) throw std::runtime_error("bad melody token " + token);
        double length = std::stod(token.substr(colon + 1));
        std::string name = token.substr(0, colon);
        if (name == "r") {
            notes.emplace_back(-1, length);
            continue;
        }
        int pc = pitchClass(name[0]);
        std::size_t i = 1;
        if (i < name.size() && name[i] == '#') ++pc, ++i;
        if (i < name.size() && name[i] == 'b') --pc, ++i;
        if (i >= name.size()) throw std::runtime_error("note without octave " + token);
        int octave = std::stoi(name.substr(i));
        // C4 is 60, so G5 gives 12 * 6 + 7 = 79. The accidental is not wrapped into the octave:
        // Cb4 gives 59, the B just below C4.
        notes.emplace_back(12 * (octave + 1) + pc, length);
    }
    return notes;
}

// `bars` must not be empty when barCount is positive, as the index is taken modulo its size.
// Events come out grouped by bar and part, not sorted by onset; mixing by position does not need
// them sorted.
std::vector<Event> arrange(const std::vector<Bar>& bars, int barCount) {
    Arranger a;
    int count = static_cast<int>(bars.size());
    for (a.bar = 0; a.bar < barCount; ++a.bar) {
        a.sourceBar = a.bar % count;
        const Bar& b = bars[a.sourceBar];
        a.melody(b, b.section == Section::bridge ? Voice::mallet : Voice::lead, 0, b.section == Section::bridge ? 0.5 : 0.45);
        if (b.section == Section::chorus) a.melody(b, Voice::bell, 12, 0.12);
        a.comp(b);
        a.bass(b);
        // The first test also keeps the index below in bounds, and makes the last bar of the score
        // end its section.
        bool lastOfSection = a.sourceBar + 1 == count || bars[a.sourceBar + 1].section != b.section;
        a.drums(b, lastOfSection);
    }
    return a.events;
}

Stereo renderLoop(const std::vector<Bar>& bars) {
    const int bar = barSamples();
    const int loopLength = bar * static_cast<int>(bars.size());
    // One bar past the end: the notes ringing over the loop point and the repeat of bar 1.
    const int rendered = loopLength + bar;
    // The three extra seconds make room for notes that ring past the last rendered bar; mixInto()
    // would grow the buffers if that were too little.
    Buffer left(rendered + samples(3), 0.0f), right(rendered + samples(3), 0.0f);
    for (const Event& e : arrange(bars, static_cast<int>(bars.size()) + 1)) {
        Buffer note = renderEvent(e);
        // Equal-power panning: the angle runs from 0 to pi / 2 and the squared gains sum to 1. A
        // centred voice gets about 0.707 in both channels.
        double p = (panOf(e.voice) + 1) * pi / 4;
        int at = e.bar * bar + static_cast<int>(std::lround(e.eighth * eighthSamples()));
        mixInto(left, note, at, static_cast<float>(e.gain * std::cos(p)));
        mixInto(right, note, at, static_cast<float>(e.gain * std::sin(p)));
    }
    // Reverb is applied before the fold so that its tail also carries over the loop point.
    Stereo mix = reverb(left, right, 0.16, 0.75);
    // The start becomes the rendered continuation of the end, fading over one bar into the plain
    // start, so that the last sample of the loop leads straight into its first.
    Stereo out{Buffer(loopLength), Buffer(loopLength)};
    for (int i = 0; i < loopLength; ++i) {
        // At i = 0 the weight is 0 and the output is mix[loopLength], the sample that follows the
        // loop's last one; halfway through the bar both sources count half.
        float w = i < bar ? static_cast<float>(i) / bar : 1.0f;
        float tailL = i < bar ? mix.left[loopLength + i] : 0.0f, tailR = i < bar ? mix.right[loopLength + i] : 0.0f;
        out.left[i] = mix.left[i] * w + tailL * (1 - w);
        out.right[i] = mix.right[i] * w + tailR * (1 - w);
    }
    // One factor for both channels preserves the stereo balance, and a silent mix skips the
    // division.
    float peak = std::max(peakOf(out.left), peakOf(out.right));
    if (peak > 0)
        for (int i = 0; i < loopLength; ++i) out.left[i] *= 0.8f / peak, out.right[i] *= 0.8f / peak;
    return out;
}

}  // namespace soundgen
