#include "signature.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/component/block/info.hpp"

namespace levelgen {
namespace info = app::component::block::info;

namespace {

constexpr int kLastKind = 47;  // the switch and the anpan are the last kinds a template may use

std::vector<int> cellsOf(const Anchor& a) {
    std::vector<int> out;
    for (int o : info::kind(a.kind).ids) out.push_back(a.cell + o);
    return out;
}

int mirrorCell(int cell) { return cell / 8 * 8 + (9 - cell % 8); }

// The kind whose cells, anchored at the smallest of `cells`, are exactly `cells`: `preferred` when
// its shape is symmetric (a switch stays a switch), else the first such kind of the catalogue.
Anchor kindCovering(std::vector<int> cells, int preferred) {
    std::sort(cells.begin(), cells.end());
    std::vector<int> ids;
    for (int c : cells) ids.push_back(c - cells.front());
    const auto fits = [&](int id) {
        std::vector<int> own = info::kind(id).ids;
        std::sort(own.begin(), own.end());
        return own == ids;
    };
    if (fits(preferred)) return {cells.front(), preferred};
    for (int id = 1; id <= kLastKind; ++id)
        if (fits(id)) return {cells.front(), id};
    throw std::logic_error("no kind has the mirrored shape");
}

}  // namespace

Layout mirrored(const Layout& leftHalf) {
    Layout out = leftHalf;
    for (const Anchor& a : leftHalf) {
        const auto cells = cellsOf(a);
        const bool straddles = std::any_of(cells.begin(), cells.end(), [](int c) { return c % 8 >= 5; });
        if (straddles) continue;  // symmetric by itself
        std::vector<int> image;
        for (int c : cells) image.push_back(mirrorCell(c));
        out.push_back(kindCovering(image, a.kind));
    }
    std::sort(out.begin(), out.end(), [](const Anchor& a, const Anchor& b) { return a.cell < b.cell; });
    return out;
}

bool isMirrorSymmetric(const Layout& layout) {
    std::set<std::vector<int>> pieces, images;
    for (const Anchor& a : layout) {
        auto cells = cellsOf(a), image = cells;
        for (int& c : image) c = mirrorCell(c);
        std::sort(cells.begin(), cells.end());
        std::sort(image.begin(), image.end());
        pieces.insert(cells);
        images.insert(image);
    }
    return pieces == images;
}

// Cells: rows of eight from 1, columns 2 to 7 usable; the left half is columns 2, 3 and 4.
std::map<int, Layout> signatureTemplates() {
    return {
        // Stairs: steps down towards the middle, where the hero comes to sit.
        {211, mirrored({{2, 6}, {11, 1}, {18, 2}, {20, 1}, {26, 3}})},
        // Capped pillars: a cap on each pillar, nothing between them.
        {212, mirrored({{2, 3}, {11, 16}, {18, 1}, {26, 1}})},
        // A cage round two switches: knock them out through the bars and stones come down.
        {213, mirrored({{2, 17}, {3, 4}, {11, 16}, {12, 2}, {20, 46}, {28, 2}})},
        // An anpan on a pillar in the middle, plain stacks beside it.
        {214, mirrored({{2, 7}, {4, 47}, {18, 7}, {20, 7}})},
        // An arch: a lintel on two posts over a filled middle.
        {215, mirrored({{2, 17}, {3, 4}, {11, 16}, {12, 7}, {28, 2}})},
        // A funnel: wide steps that lead the hero into the middle.
        {216, mirrored({{2, 1}, {10, 2}, {18, 3}, {26, 3}})},
    };
}

Level signatureLevel(int n, const TemplateFacts& facts, std::mt19937& rng) {
    // Every second signature level is also a breather: those open with the arch, the one style the
    // casual player clears nearly every time; the others take the stairs, the capped pillars, the
    // cage and the anpan on a pillar in turn. The funnel fared no better than those and opens none.
    static const int others[] = {211, 212, 213, 214};
    const int opening = isBreather(n) ? 215 : others[(n / 50) % 4];
    Level lv;
    lv.setCount = setCountFor(n);
    lv.blockKinds = 24;  // unused: no set is random
    SetRules rules;
    rules.among = amongFor(n);
    rules.allowed = [&](int s, int k) {
        if (s == 0) return k == opening;
        if (s >= lv.setCount - kPlainLastSets && facts.special[static_cast<size_t>(k)]) return false;
        return facts.symmetric[static_cast<size_t>(k)];
    };
    // The opening template is a signature one, whatever its fit; the rest are drawn around it.
    TemplateFacts open = facts;
    open.usable[static_cast<size_t>(opening)] = true;
    for (size_t k = 1; k < open.usable.size(); ++k) open.usable[k] = open.usable[k] || facts.symmetric[k];
    lv.templateList = drawSets(lv.setCount, kSteadiest, open, rules, rng);
    const int first = lv.setCount >= 8 ? 3 : 2;
    lv.starList = {first, std::min(lv.setCount, first + 2 + lv.setCount / 5)};
    return lv;
}

}  // namespace levelgen
