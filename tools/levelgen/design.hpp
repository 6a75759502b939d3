#pragma once
// The rules by which our levels and block templates are designed.
#include <functional>
#include <map>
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
/// Designed templates that play badly as drawn, by number, in the form that replaces them.
std::map<int, Layout> mendedTemplates();
/// What the level designer knows of each template (1..count, index 0 for random sets).
struct TemplateFacts {
    std::vector<double> survival;  ///< measured share of players who get through one such set
    std::vector<bool> special;     ///< holds a stone, an anpan or a switch
    std::vector<bool> hole;        ///< leaves a hole in the grid
    std::vector<bool> usable;      ///< may be drawn for a generated level
    std::vector<bool> symmetric;   ///< mirror-symmetric: may be drawn for a signature level
    std::vector<Layout> layouts;   ///< the templates themselves, for how one rests on the next
    /// How much better than their length the real levels that hold it fare, casual and novice players
    /// added (0 where too few plays tell): tells apart the templates the probes clear every time.
    std::vector<double> steadiness;
};

/// Every tenth level is a breather: a set fewer and a step easier than its neighbours.
inline bool isBreather(int n) { return n % 10 == 0; }
/// How many sets level n has beyond three, on average over its neighbours: 0 up to level 30, then
/// evenly more, 2.8 at level 200.
double extraSetsFor(int n);
/// Sets of level n: three up to level 30, then ever more levels of four, five and six; breathers
/// one fewer. The stack's length is what the casual player's clear rate follows most.
int setCountFor(int n);
/// The aim for drawSets that takes the steadiest templates that fit: a set lost more often than the
/// probe stacks say (longer stacks lose more than the product of their sets), so the length sets the
/// difficulty and every set is as steady as the rules allow.
inline constexpr double kSteadiest = 1.0;

/// Which templates set s of a stack may take, and among how many of the nearest fits one is drawn.
struct SetRules {
    std::function<bool(int set, int templateNumber)> allowed;
    size_t among = 12;
};
/// Among how many of the steadiest templates level n draws its sets: 4 for the breathers, 6 for the
/// first generated levels, ever more (and shakier ones) towards level 200, 10 there.
size_t amongFor(int n);
/// Draws a stack of templates whose measured survival multiplies out near `target`: each set from
/// the allowed templates nearest the share that set may lose, given the sets drawn before it, and
/// on which the set before it keeps its footing.
std::vector<int> drawSets(int setCount, double target, const TemplateFacts& facts, const SetRules& rules, std::mt19937& rng);

/// Designs level n (19 and up, not a signature level) of setCountFor(n) sets. Every fourth level holds one template with a switch, an anpan or a hole, never
/// in its last two sets (a stone resting on the ground can keep the hero off it for good); the others
/// hold none. The first set is never the template that opened `previousFirst`'s level.
Level designLevel(int n, const TemplateFacts& facts, int previousFirst, std::mt19937& rng);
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
