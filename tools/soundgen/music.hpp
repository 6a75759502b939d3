#pragma once
// The background tune: a small sequencer that turns a written score into a stereo mix that loops
// without a seam.
#include <string>
#include <vector>

#include "instruments.hpp"

namespace soundgen {

inline constexpr double tempoBpm = 120;
inline constexpr int eighthsPerBar = 8;

/// One bar of the score: its chord, its melody in eighths ("G5:1 E5:1 r:2 ..."), and which
/// arrangement section it belongs to.
enum class Section { verse, chorus, verseAgain, bridge };
struct Bar {
    std::string chord;   ///< "C", "Am", "F", "G", "Em", "Dm"
    std::string melody;  ///< note:eighths tokens; "r" rests
    Section section;
};

/// The whole tune, in playing order.
const std::vector<Bar>& mainTheme();

/// A note event of the sequencer.
enum class Voice { lead, bell, mallet, comp, bass, kick, clap, hat, openHat, shaker };
struct Event {
    int bar;
    double eighth;  ///< onset within the bar
    double midi;
    double eighths; ///< length
    double gain;
    Voice voice;
};

/// Parses a melody line into (midi, eighths) pairs; midi < 0 is a rest. Throws on a bad token.
std::vector<std::pair<double, double>> parseMelody(const std::string& line);
/// Every event of the tune; bars past the end wrap to the start (so the extra bar repeats bar 1).
std::vector<Event> arrange(const std::vector<Bar>& bars, int barCount);

/// Renders the tune so that its end runs seamlessly into its start. Length: whole bars.
Stereo renderLoop(const std::vector<Bar>& bars);
/// Samples in one bar.
int barSamples();

}  // namespace soundgen
