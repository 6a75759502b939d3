#pragma once
// The rules by which our levels and block templates are designed.
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace levelgen {

struct Anchor {
    int cell, kind;
};
using Layout = std::vector<Anchor>;

struct Level {
    int setCount, blockKinds;
    std::vector<int> templateList, starList;
};

/// The fourteen hand-made templates that open the list.
std::vector<Layout> handTemplates();
/// The levels 1..18 as they were first set.
std::vector<Level> handLevels();

/// Designs template number n (15 and up) with the given source of randomness.
Layout designTemplate(int n, std::mt19937& rng);
/// Designs level n (19 and up); `difficulty` ranks templates 1..count from easiest. The last two
/// sets are never templates for which `holdsSpecial` is true: a stone resting on the ground can keep
/// the hero off it for good (the play then neither ends nor goes on).
Level designLevel(int n, const std::vector<int>& templatesByDifficulty, const std::function<bool(int)>& holdsSpecial, std::mt19937& rng);
/// Whether a layout holds a block that cannot be knocked away (a stone, an anpan) or a switch,
/// which drops a stone.
bool holdsSpecial(const Layout& layout);
/// The layout with every stone and switch swapped for the ordinary block of the same shape.
Layout withoutSpecials(Layout layout);
/// Sets that must hold nothing special: the last two of every stack.
inline constexpr int kPlainLastSets = 2;

/// Validates a layout against the grid rules; an empty text means valid.
std::string validate(const Layout& layout);
/// A rough difficulty score of a layout (heavy kinds, stones, holes).
double difficulty(const Layout& layout);

}  // namespace levelgen
