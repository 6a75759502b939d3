/*
 * Holds the score as data: 32 bars in four runs of eight, one run per section. Bars of a section
 * must stay adjacent, because arrange() places a drum fill wherever the section changes. The
 * melody lengths in a bar add up to eight eighths, which keeps the tune aligned with chords and
 * drums.
 */
#include "music.hpp"

namespace soundgen {

const std::vector<Bar>& mainTheme() {
    using S = Section;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. As an example of the sum, the fourth bar has 3 + 1 + 2 + 2 = 8, its closing rest
    // included. The last bar is followed by the first when the loop repeats.
    static const std::vector<Bar> bars = {
        {"C", "G5:1 E5:1 G5:2 C6:2 G5:2", S::verse},
        {"Am", "A5:1 G5:1 E5:2 C5:2 E5:2", S::verse},
        {"F", "F5:1 A5:1 C6:2 A5:2 F5:1 G5:1", S::verse},
        {"G", "G5:3 D5:1 B4:2 r:2", S::verse},
        {"C", "G5:1 E5:1 G5:2 C6:2 D6:2", S::verse},
        {"Am", "E6:2 C6:1 A5:1 E5:2 A5:2", S::verse},
        {"F", "F5:1 G5:1 A5:1 C6:1 D6:2 C6:1 A5:1", S::verse},
        {"G", "G5:4 r:2 G4:1 B4:1", S::verse},

        {"F", "A5:2 A5:1 G5:1 F5:2 A5:2", S::chorus},
        {"G", "B5:2 B5:1 A5:1 G5:2 D5:2", S::chorus},
        {"Em", "G5:2 E5:1 G5:1 B5:2 G5:2", S::chorus},
        {"Am", "A5:3 C6:1 E6:2 C6:2", S::chorus},
        {"F", "F6:2 E6:1 D6:1 C6:2 A5:2", S::chorus},
        {"G", "B5:1 C6:1 D6:2 G5:2 B5:2", S::chorus},
        {"C", "C6:2 G5:1 E5:1 G5:1 E5:1 C5:2", S::chorus},
        {"C", "E5:1 G5:1 C6:4 r:2", S::chorus},

        {"C", "C6:1 B5:1 C6:1 G5:1 E5:1 G5:1 C6:2", S::verseAgain},
        {"Am", "C6:1 B5:1 A5:1 E5:1 C5:1 E5:1 A5:2", S::verseAgain},
        {"F", "A5:1 C6:1 F6:2 E6:1 C6:1 A5:2", S::verseAgain},
        {"G", "B5:1 A5:1 G5:1 D5:1 G5:4", S::verseAgain},
        {"C", "E6:1 D6:1 C6:1 G5:1 E6:2 G6:2", S::verseAgain},
        {"Am", "E6:1 C6:1 A5:2 C6:1 E6:1 A6:2", S::verseAgain},
        {"F", "F6:1 E6:1 D6:1 C6:1 A5:1 C6:1 D6:2", S::verseAgain},
        {"G", "D6:2 B5:2 G5:2 r:2", S::verseAgain},

        {"Dm", "D5:2 F5:2 A5:3 G5:1", S::bridge},
        {"G", "F5:2 D5:2 B4:4", S::bridge},
        {"Em", "E5:2 G5:2 B5:3 A5:1", S::bridge},
        {"Am", "G5:2 E5:2 C5:4", S::bridge},
        {"F", "F5:1 A5:1 C6:1 F6:1 E6:2 C6:2", S::bridge},
        {"G", "D6:1 B5:1 G5:1 B5:1 D6:2 F6:2", S::bridge},
        {"C", "E6:2 C6:2 G5:2 E5:2", S::bridge},
        {"G", "D5:1 E5:1 F5:1 G5:1 B5:2 D6:2", S::bridge},
    };
    return bars;
}

}  // namespace soundgen
