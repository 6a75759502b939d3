/*
 * Expands short lists of anchored kinds into full layouts on first use, keeps them for the program
 * and hands out copies by number. The grid rules are tested only by check, which neither the
 * expansion nor get calls.
 */
#include "app/component/block/template.hpp"

#include <vector>

#include "app/component/block/info.hpp"

namespace app::component::block::templates {
namespace info = app::component::block::info;
namespace {

struct Anchor {
    int cell, kind;
};

// Anchors must name cells within 1..32, as the index is used as it stands. If a cell is named
// twice, the later kind wins.
Template fromAnchors(const std::vector<Anchor>& anchors) {
    Template t;
    t.fill(NG_ID);
    t[0] = NG_ID;
    for (const Anchor& a : anchors) t[static_cast<size_t>(a.cell)] = a.kind;
    return t;
}

const std::vector<Template>& all() {
    static const std::vector<Template> list = [] {
        const std::vector<std::vector<Anchor>> anchors = {
#include "appdata/templates.inc"
        };
        std::vector<Template> out;
        out.reserve(anchors.size());
        for (const auto& a : anchors) out.push_back(fromAnchors(a));
        return out;
    }();
    return list;
}

}  // namespace

int count() { return static_cast<int>(all().size()); }

bool exists(int n) { return n >= 1 && n <= count(); }

// Stops at the first broken rule, so further ones show up only once that is mended.
std::string check(const Template& t) {
    bool taken[33] = {};
    for (int cell = 1; cell <= 32; ++cell) {
        const int kind = t[static_cast<size_t>(cell)];
        if (kind == NG_ID) continue;
        const std::string at = "cell " + std::to_string(cell) + " kind " + std::to_string(kind);
        if (kind < 1 || kind > static_cast<int>(info::LIST.size())) return at + ": no such kind";
        for (int offset : info::kind(kind).ids) {
            const int c = cell + offset;
            // Column 0 or 1 also reveals a wrap: offset 1 from cell 15 gives 16, and 16 % 8 is 0.
            if (c > 32 || c % 8 < 2) return at + ": reaches outside the usable cells";
            if (taken[c]) return at + ": overlaps at cell " + std::to_string(c);
            taken[c] = true;
        }
    }
    return "";
}

Template get(int n) {
    if (!exists(n)) {
        Template empty;
        empty.fill(NG_ID);
        return empty;
    }
    // Template 1 is entry 0 of the list.
    return all()[static_cast<size_t>(n - 1)];
}

}  // namespace app::component::block::templates
