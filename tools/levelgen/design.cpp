#include "design.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "app/component/block/info.hpp"
#include "app/component/block/template.hpp"
#include "footing.hpp"

namespace levelgen {
namespace info = app::component::block::info;
namespace tpl = app::component::block::templates;

std::vector<Layout> handTemplates() {
    return {
        {{2, 32}, {5, 33}, {11, 6}, {12, 7}, {14, 6}, {26, 3}, {29, 3}},
        {{2, 24}, {4, 2}, {6, 25}, {11, 25}, {13, 24}, {26, 1}, {31, 1}},
        {{2, 20}, {5, 21}, {11, 4}, {18, 18}, {19, 4}, {23, 19}},
        {{2, 26}, {3, 2}, {5, 33}, {13, 29}, {18, 7}, {21, 11}},
        {{2, 9}, {4, 11}, {5, 10}, {6, 8}, {18, 10}, {19, 8}, {21, 9}, {23, 11}},
        {{2, 33}, {5, 7}, {7, 16}, {10, 16}, {11, 30}, {21, 13}},
        {{2, 13}, {4, 13}, {6, 8}, {10, 6}, {19, 12}, {21, 12}, {23, 11}},
        {{2, 20}, {5, 21}, {11, 11}, {12, 31}, {13, 30}, {14, 10}},
        {{2, 1}, {3, 12}, {5, 11}, {6, 8}, {14, 11}, {18, 10}, {19, 13}, {23, 11}},
        {{2, 20}, {5, 21}, {11, 14}, {12, 2}, {14, 15}, {20, 11}, {21, 10}},
        {{2, 7}, {6, 7}, {18, 7}, {20, 7}, {22, 7}},
        {{2, 30}, {7, 31}, {11, 1}, {14, 1}, {26, 2}, {28, 2}, {30, 2}},
        {{2, 7}, {4, 1}, {5, 32}, {12, 27}, {14, 28}, {23, 6}, {27, 2}},
        {{2, 22}, {5, 22}, {11, 6}, {14, 6}, {18, 23}, {21, 23}},
    };
}

std::vector<Level> handLevels() {
    return {
        {3, 8, {37, 99, 92}, {1, 2}},           {3, 9, {217, 217, 217}, {1, 2}},
        {3, 10, {24, 14, 10}, {1, 2}},          {4, 10, {11, 25, 13, 21}, {1, 2}},
        {4, 11, {12, 106, 16, 83}, {1, 2}},     {4, 12, {24, 19, 22, 0}, {1, 2}},
        {4, 11, {11, 21, 0, 20}, {1, 3}},       {4, 12, {12, 0, 25, 4}, {1, 3}},
        {4, 13, {24, 0, 29, 13}, {1, 3}},       {4, 13, {7, 13, 62, 27}, {2, 4}},
        {5, 14, {5, 17, 0, 0, 19}, {2, 4}},     {5, 16, {62, 0, 0, 40, 0}, {2, 4}},
        {5, 18, {0, 67, 0, 52, 0}, {2, 4}},     {5, 20, {0, 20, 21, 0, 0}, {2, 4}},
        {5, 37, {0, 14, 23, 40, 0}, {2, 4}},    {5, 20, {15, 15, 23, 0, 0}, {2, 4}},
        {5, 20, {0, 7, 7, 0, 0}, {2, 5}},       {5, 24, {29, 0, 30, 0, 0}, {2, 5}},
    };
}

namespace {

bool usable(int cell) { return cell >= 1 && cell <= 32 && cell % 8 >= 2; }

// Kind palettes by style; ids of the catalogue.
const std::vector<int> kEasy = {1, 2, 3, 6, 7, 8, 9, 10, 16};
const std::vector<int> kBars = {2, 3, 4, 5, 6, 16, 17};
const std::vector<int> kMixed = {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 34, 35, 36, 37};
const std::vector<int> kFiller = {2, 3, 6, 16, 8, 9, 10, 11};
const std::vector<int> kHeavy = {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 7, 12, 13};

// The layouts of the first levels are meant to be gentle: big friendly shapes, no stones.
bool isEarly(int n) { return n == 37 || n == 99 || n == 92 || n == 217 || n == 24 || n == 25 || n == 106 || n == 83; }

struct Grid {
    bool taken[33] = {};
    bool fits(int cell, int kind) const {
        for (int o : info::kind(kind).ids) {
            const int c = cell + o;
            if (!usable(c) || taken[c]) return false;
        }
        return true;
    }
    void place(int cell, int kind) {
        for (int o : info::kind(kind).ids) taken[cell + o] = true;
    }
};

Layout fill(Grid grid, Layout layout, const std::vector<int>& palette, std::mt19937& rng) {
    std::uniform_int_distribution<size_t> pick(0, palette.size() - 1);
    for (int cell = 1; cell <= 32; ++cell) {
        if (!usable(cell) || grid.taken[cell]) continue;
        int kind = 0;
        for (int tries = 0; tries < 40 && !kind; ++tries) {
            const int k = palette[pick(rng)];
            if (grid.fits(cell, k)) kind = k;
        }
        // Where the palette's shapes do not fit, small pieces close the gap; a single cell last.
        std::vector<int> filler = kFiller;
        std::shuffle(filler.begin(), filler.end(), rng);
        for (size_t i = 0; i < filler.size() && !kind; ++i)
            if (grid.fits(cell, filler[i])) kind = filler[i];
        if (!kind) kind = 1;
        grid.place(cell, kind);
        layout.push_back({cell, kind});
    }
    std::sort(layout.begin(), layout.end(), [](const Anchor& a, const Anchor& b) { return a.cell < b.cell; });
    return layout;
}

}  // namespace

Layout designTemplate(int n, std::mt19937& rng) {
    Grid grid;
    Layout layout;
    if (n == 37) {
        // The tutorial's first tap: a square under the hole over cells 4, 5, 12 and 13.
        grid.place(4, 7);
        layout.push_back({4, 7});
        return fill(grid, layout, kEasy, rng);
    }
    if (isEarly(n)) return fill(grid, layout, kEasy, rng);

    switch (n % 6) {
        case 0: return fill(grid, layout, kBars, rng);
        case 1: return fill(grid, layout, kMixed, rng);
        case 2: {  // a hole in the upper half that the stack above settles into
            const int c = 3 + static_cast<int>(rng() % 4);
            for (int cell : {c, c + 1, c + 8, c + 9}) grid.taken[cell] = true;
            return fill(grid, layout, kMixed, rng);
        }
        case 3: {  // a switch that drops a stone when knocked away
            const int c = 10 + static_cast<int>(rng() % 6);
            grid.place(c, appdata::kind_id::SWITCH);
            layout.push_back({c, appdata::kind_id::SWITCH});
            return fill(grid, layout, kMixed, rng);
        }
        case 4: {  // an untappable stone to work around
            const int c = 18 + static_cast<int>(rng() % 5);
            grid.place(c, appdata::kind_id::ANPAN);
            layout.push_back({c, appdata::kind_id::ANPAN});
            return fill(grid, layout, kHeavy, rng);
        }
        default: return fill(grid, layout, kHeavy, rng);
    }
}

std::map<int, Layout> mendedTemplates() {
    return {
        // Level 12 opens with it. Drawn, its well sat in the middle of the top rows, right where the
        // hero drops; the hero tipped into it and pushed the bar beside it off the stack. The same
        // two-by-two hole now takes the top right corner, and the hero lands on flat blocks.
        {62, {{2, 15}, {3, 2}, {5, 6}, {12, 18}, {18, 18}, {23, 1}, {29, 2}, {31, 1}}},
    };
}

std::string validate(const Layout& layout) {
    tpl::Template t;
    t.fill(tpl::NG_ID);
    for (const Anchor& a : layout) t[static_cast<size_t>(a.cell)] = a.kind;
    return tpl::check(t);
}

bool holdsSpecial(const Layout& layout) {
    for (const Anchor& a : layout)
        if (info::kind(a.kind).isStone || info::kind(a.kind).isSwitch) return true;
    return false;
}

Layout withoutSpecials(Layout layout) {
    for (Anchor& a : layout) {
        const auto& k = info::kind(a.kind);
        if (!k.isStone && !k.isSwitch) continue;
        for (int id = 1; id <= 45; ++id)
            if (info::kind(id).ids == k.ids) {
                a.kind = id;
                break;
            }
    }
    return layout;
}

double difficulty(const Layout& layout) {
    double score = 0;
    int covered = 0;
    for (const Anchor& a : layout) {
        const auto& k = info::kind(a.kind);
        const int cells = static_cast<int>(k.ids.size());
        covered += cells;
        if (k.isStone) score += 6;
        if (k.isSwitch) score += 3;
        score += cells >= 5 ? 2.0 : cells >= 4 ? 1.0 : 0.3;
    }
    score += (24 - covered) * 0.5;  // holes make the hero drop unexpectedly
    return score;
}

double extraSetsFor(int n) {
    // The casual player clears about 94 % of three-set stacks of the steadiest templates, 82 % of
    // four and 63 % of five, each set more costing more than the one before; a band of levels is
    // cleared about as often as its mix of lengths says. Growing the stacks evenly, to six sets for
    // most of the last levels, makes each band of twenty a few points harder than the one before,
    // down to about half at level 200.
    return std::clamp((n - 30) / 170.0, 0.0, 1.0) * 2.8;
}

int setCountFor(int n) {
    const double extra = extraSetsFor(n);
    const double spread = std::fmod(n * 0.6180339887, 1.0);  // evenly spread, the same every run
    const int sets = 3 + static_cast<int>(extra) + (extra - std::floor(extra) > spread ? 1 : 0);
    return isBreather(n) ? std::max(3, sets - 1) : sets;
}

size_t amongFor(int n) {
    // Wider than ten, the shakiest drawn made the late levels' clear rate jump about with the draw.
    if (isBreather(n)) return 4;
    return 6 + static_cast<size_t>(std::lround(std::clamp((n - 19) / 181.0, 0.0, 1.0) * 4));
}

namespace {
// Pairs (above, below) seen to settle in the stage's standing check though they keep their footing:
// 53's middle squares drop into 59's one-row well and the sets above spread by over three units.
const std::set<std::pair<int, int>> kSettlingPairs = {{53, 59}};
}  // namespace

std::vector<int> drawSets(int setCount, double target, const TemplateFacts& facts, const SetRules& rules, std::mt19937& rng) {
    const int count = static_cast<int>(facts.survival.size()) - 1;
    std::vector<int> list;
    double reached = 1;
    for (int s = 0; s < setCount; ++s) {
        // The share this set may lose, so that the sets still to come can make up the rest.
        const double want = std::pow(target / reached, 1.0 / (setCount - s));
        std::vector<std::pair<double, int>> ranked;
        for (int k = 1; k <= count; ++k) {
            if (!facts.usable[static_cast<size_t>(k)] || !rules.allowed(s, k)) continue;
            if (!list.empty() && list.back() == k) continue;  // no set twice in a row
            if (!list.empty() && !keepsFooting(facts.layouts[static_cast<size_t>(list.back())], facts.layouts[static_cast<size_t>(k)])) continue;
            if (!list.empty() && kSettlingPairs.count({list.back(), k})) continue;
            const double steadiness = facts.steadiness.empty() ? 0 : facts.steadiness[static_cast<size_t>(k)];
            ranked.push_back({std::abs(facts.survival[static_cast<size_t>(k)] - want) - steadiness, k});
        }
        std::sort(ranked.begin(), ranked.end());
        ranked.resize(std::min(ranked.size(), rules.among));
        const int pick = ranked.empty() ? 0 : ranked[std::uniform_int_distribution<size_t>(0, ranked.size() - 1)(rng)].second;
        list.push_back(pick);
        reached *= facts.survival[static_cast<size_t>(pick)];
    }
    return list;
}

namespace {
// Seen in the stage's standing check: the hero's drop onto this template at the top of a stack
// let it settle by three units, so the stage scrolled with nobody tapping.
constexpr int kSettlesUnderTheDrop = 192;
}  // namespace

Level designLevel(int n, const TemplateFacts& facts, int previousFirst, std::mt19937& rng) {
    const double t = (n - 19) / 181.0;  // 0 at level 19, 1 at level 200
    Level lv;
    lv.setCount = setCountFor(n);
    // Kinds widen to the whole catalogue by level 120; beyond 37 the heavy five-cell kind repeats.
    int kinds = t < 0.55 ? 20 + static_cast<int>(std::round(t / 0.55 * 17)) : 37 + static_cast<int>(std::round((t - 0.55) / 0.45 * 8));
    if (isBreather(n)) kinds = std::max(12, kinds - 8);
    lv.blockKinds = std::min(kinds, 45);

    const auto plain = [&](int k) { return !facts.special[static_cast<size_t>(k)] && !facts.hole[static_cast<size_t>(k)]; };
    // Every fourth level: one set with a switch, an anpan or a hole, after the opening set and
    // always before the last two.
    int varied = -1;
    if (n % 4 == 3) {
        const int room = lv.setCount - kPlainLastSets - 1;
        varied = room > 0 ? 1 + static_cast<int>(rng() % static_cast<unsigned>(room)) : 0;
    }
    SetRules rules;
    rules.among = amongFor(n);
    rules.allowed = [&](int s, int k) {
        if (s == 0 && (k == previousFirst || k == kSettlesUnderTheDrop || !evenUnderTheDrop(facts.layouts[static_cast<size_t>(k)]))) return false;
        return s == varied ? !plain(k) : plain(k);
    };
    lv.templateList = drawSets(lv.setCount, kSteadiest, facts, rules, rng);
    const int first = lv.setCount >= 8 ? 3 : 2;
    lv.starList = {first, std::min(lv.setCount, first + 2 + lv.setCount / 5)};
    return lv;
}

}  // namespace levelgen
