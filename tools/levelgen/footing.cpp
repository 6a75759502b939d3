#include "footing.hpp"

#include <map>
#include <vector>

#include "app/component/block/info.hpp"

namespace levelgen {
namespace info = app::component::block::info;

namespace {

// Cells: rows of eight from 1, columns 2 to 7; the cell below c is c + 8, the bottom row 26 to 31.
constexpr int kBottomRowEnd = 31;
enum class Footing { unknown, stands, drops };

}  // namespace

bool keepsFooting(const Layout& above, const Layout& below) {
    std::map<int, bool> belowTaken;
    for (const Anchor& a : below)
        for (int o : info::kind(a.kind).ids) belowTaken[a.cell + o] = true;

    std::map<int, size_t> owner;  // cell of `above` -> its piece
    std::vector<std::vector<int>> cells(above.size());
    for (size_t p = 0; p < above.size(); ++p)
        for (int o : info::kind(above[p].kind).ids) {
            cells[p].push_back(above[p].cell + o);
            owner[above[p].cell + o] = p;
        }

    // Settle the pieces bottom up: a piece drops when all it rests on drops, stands when all stands.
    std::vector<Footing> footing(above.size(), Footing::unknown);
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t p = 0; p < above.size(); ++p) {
            if (footing[p] != Footing::unknown) continue;
            bool onStanding = false, onDropping = false, waiting = false;
            for (int c : cells[p]) {
                const int under = c + 8;
                if (under > kBottomRowEnd) {
                    // On the top row of the set below, the same column.
                    (belowTaken.count(under - 32) ? onStanding : onDropping) = true;
                    continue;
                }
                const auto it = owner.find(under);
                if (it == owner.end() || it->second == p) continue;  // a gap of its own set, or itself
                switch (footing[it->second]) {
                    case Footing::stands: onStanding = true; break;
                    case Footing::drops: onDropping = true; break;
                    case Footing::unknown: waiting = true; break;
                }
            }
            if (waiting) continue;
            if (onStanding && onDropping) return false;
            footing[p] = onDropping ? Footing::drops : Footing::stands;
            changed = true;
        }
    }
    return true;
}

bool evenUnderTheDrop(const Layout& opening) {
    std::map<int, bool> taken;
    for (const Anchor& a : opening)
        for (int o : info::kind(a.kind).ids) taken[a.cell + o] = true;
    for (int left : {4, 12})  // column 4 of the top two rows; column 5 is the cell after
        if (taken.count(left) != taken.count(left + 1)) return false;
    return true;
}

}  // namespace levelgen
