// Laying out one set of the stack (from a template or at random) and building its blocks.
#include <algorithm>

#include "app/component/block/info.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/block/template.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"

namespace app::component::block::manager {
namespace {

constexpr int kCells = 32;
constexpr int kRowLength = 8;
constexpr double kCell = 36;

// Columns 0 and 1 stay empty: they keep every kind from wrapping into the next row.
bool forbidden(int cell) { return cell % kRowLength < 2; }

// Tests only the grid's ends and the taken cells; the blocked columns are respected because
// randomLayout marks them as taken beforehand.
bool fits(const info::BlockKind& kind, int cell, const std::array<bool, kCells + 1>& taken) {
    return std::all_of(kind.ids.begin(), kind.ids.end(), [&](int offset) {
        const int c = cell + offset;
        // The range test must stay first, as it guards the array index.
        return c >= 1 && c <= kCells && !taken[static_cast<size_t>(c)];
    });
}

Layout emptyLayout() {
    Layout layout;
    layout.fill(state().ngId);
    return layout;
}

}  // namespace

Layout randomLayout(int blockKinds) {
    // A count of 0 or less draws kind 1 only, and one beyond the list is cut to its length.
    const int kinds = std::clamp(blockKinds, 1, static_cast<int>(info::LIST.size()));
    Layout layout = emptyLayout();
    std::array<bool, kCells + 1> taken{};
    // Blocks cells 1, 8, 9, 16, 17, 24, 25 and 32, which leaves 24 to fill.
    for (int c = 1; c <= kCells; ++c) taken[static_cast<size_t>(c)] = forbidden(c);
    for (int cell = 1; cell <= kCells; ++cell) {
        if (taken[static_cast<size_t>(cell)]) continue;
        // Kind 1 fits every free cell, so drawing again ends quickly.
        int id = 0;
        do id = eng::current().randomInt(1, kinds);
        while (!fits(info::kind(id), cell, taken));
        // All covered cells become taken but only the anchor is written to the layout, so
        // createSet makes one block per kind.
        for (int offset : info::kind(id).ids) taken[static_cast<size_t>(cell + offset)] = true;
        layout[static_cast<size_t>(cell)] = id;
    }
    return layout;
}

Layout nextLayout(int blockKinds) {
    State& s = state();
    int number = 0;
    if (!s.templateList.empty()) {
        number = s.templateList.front();
        // Consumed before it is checked, so a 0 or an unknown number still uses up its turn.
        s.templateList.erase(s.templateList.begin());
    }
    if (number == 0) return randomLayout(blockKinds);
    if (!templates::exists(number)) {
        eng::logLine("manager", "no block template " + std::to_string(number) + "; the set stays empty");
        return emptyLayout();
    }
    return templates::get(number);
}

// Cell 10 lies in column 2: (2 - 1) * 36 + 30 = 66.
double cellX(int cell) { return (cell % kRowLength - 1) * kCell + state().xOffset; }

// Cell 10 of set 1 without scrolling: row 1 gives 36 + 120 + 144 = 300.
double cellY(int cell, int setId) {
    const State& s = state();
    return (cell / kRowLength) * kCell + s.yOffset + setId * s.setHeight + s.movedY;
}

void createSet(const SetArgs& args) {
    // Called once per set, since each call takes an entry off templateList.
    const Layout layout = nextLayout(args.blockKinds);
    for (int cell = 1; cell <= kCells; ++cell) {
        const int id = layout[static_cast<size_t>(cell)];
        if (id == state().ngId) continue;
        create({.id = id, .group = args.group, .backGroup = &args.backGroup, .x = cellX(cell),
                .y = cellY(cell, args.setId), .setId = args.setId});
    }
}

}  // namespace app::component::block::manager
