/*
 * Works out, for each distinct kind name in the catalogue, the outline that is drawn and the
 * convex pieces that collide. Cell offsets become rows and columns in a bounding box; the single
 * block, the switch and the stones then get fixed shapes, while the other kinds are cut from their
 * polyomino. The list is built on the first request and kept unchanged, so callers can hold on to
 * the references and pointers they are given.
 */
#include "appdata/geometry/blocks.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "appdata/block_kinds.hpp"
#include "appdata/geometry/polyomino.hpp"

namespace appdata::geometry {
namespace {

// Takes two passes, since the leftmost column is known only after the first. In {0, 8, 14, 15, 16}
// the 14 has row (14 + 2) / 8 = 2 and column 14 - 16 = -2, so cmin is -2 and the anchor lands at
// row 0, column 2.
std::vector<GridCell> cellsOf(const BlockKind& kind) {
    std::vector<GridCell> cells;
    int cmin = 0;
    for (int o : kind.ids) cmin = std::min(cmin, o - 8 * ((o + 2) / 8));
    for (int o : kind.ids) {
        const int r = (o + 2) / 8;  // columns run from -2 to +4 around the anchor
        cells.push_back({r, o - 8 * r - cmin});
    }
    return cells;
}

// The single cell exactly as the stack's reference square; the art follows it.
Polygon referenceSquare() { return {{-36, -36}, {36, -36}, {35.5, 35}, {-36, 35.5}}; }

// A rounded square cut into a 3 × 3 grid: four corner fans, four edge bars and the middle.
std::vector<Polygon> roundedSquarePieces(double half, double radius) {
    // With half 35 and radius 12 the grid lines lie at -35, -23, 23 and 35.
    const double a = -half, b = -half + radius, c = half - radius, d = half;
    std::vector<Polygon> pieces = {
        {{b, a}, {c, a}, {c, b}, {b, b}},
        {{c, b}, {d, b}, {d, c}, {c, c}},
        {{b, c}, {c, c}, {c, d}, {b, d}},
        {{a, b}, {b, b}, {b, c}, {a, c}},
        {{b, b}, {c, b}, {c, c}, {b, c}},
    };
    const Point centres[4] = {{b, b}, {c, b}, {c, c}, {b, c}};
    for (int k = 0; k < 4; ++k) {
        // Corner k spans the quarter from 180° + 90°·k; five arc points keep the fan within 8 points.
        Polygon fan{centres[k]};
        // Both ends are included, so the arc meets the edge bars: corner 0 runs from (a, b) to (b,
        // a) in steps of 22.5°.
        for (int i = 0; i <= 4; ++i) {
            const double t = M_PI + M_PI / 2 * k + M_PI / 2 * i / 4;
            fan.push_back({centres[k].x + radius * std::cos(t), centres[k].y + radius * std::sin(t)});
        }
        pieces.push_back(clockwise(fan));
    }
    return pieces;
}

Polygon square(double half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }

// Eight points are the most a piece may have, so this outline can serve as its own single piece.
// `cut` must stay below both half sides, or the corners would cross.
Polygon chamferedRect(double halfW, double halfH, double cut) {
    return {{-halfW + cut, -halfH}, {halfW - cut, -halfH}, {halfW, -halfH + cut}, {halfW, halfH - cut},
            {halfW - cut, halfH},   {-halfW + cut, halfH}, {-halfW, halfH - cut}, {-halfW, -halfH + cut}};
}

// A pebble: an irregular convex octagon well inside its cell.
Polygon pebble() {
    return {{-24, -35}, {22, -35}, {35, -21}, {35, 18}, {25, 35}, {-16, 35}, {-34.5, 23}, {-35, -12}};
}

// Matches by name: a new stone needs a branch here, or its silhouette and pieces stay empty.
void shapeSpecial(BlockOutline& out) {
    const double half = CELL / 2 - INSET;
    if (out.name == "block") {
        out.silhouette = referenceSquare();
        out.pieces = {referenceSquare()};
    } else if (out.name == "switch") {
        out.look = BlockLook::Switch;
        out.silhouette = square(half);
        out.cornerRadius = 12;
        out.pieces = roundedSquarePieces(half, 12);
    } else if (out.name == "anpan") {
        out.look = BlockLook::Bun;
        // Half sides of 69 give a body 138 wide in an image 144 wide.
        out.silhouette = chamferedRect(CELL - 3, CELL - 3, 20);
        out.cornerRadius = 20;
        out.pieces = {out.silhouette};
    } else if (out.name == "stone") {
        out.look = BlockLook::Pebble;
        out.silhouette = pebble();
        out.cornerRadius = 9;
        out.pieces = {out.silhouette};
    } else if (out.name == "bekko") {
        out.look = BlockLook::Candy;
        out.silhouette = chamferedRect(CELL / 2 - 3, 1.5 * CELL - 3, 16);
        out.cornerRadius = 16;
        out.pieces = {out.silhouette};
    }
}

BlockOutline build(const BlockKind& kind) {
    BlockOutline out;
    out.name = kind.name;
    out.cells = cellsOf(kind);
    for (const GridCell& c : out.cells) {
        out.cols = std::max(out.cols, c.col + 1);
        out.rows = std::max(out.rows, c.row + 1);
    }
    if (kind.name == "block" || kind.name == "switch" || kind.isStone) {
        shapeSpecial(out);
        return out;
    }
    const Polyomino shape(out.cells, out.cols, out.rows);
    out.silhouette = shape.insetOutline(INSET);
    out.pieces = shape.pieces(INSET, CHAMFER);
    return out;
}

}  // namespace

const std::vector<BlockOutline>& blockOutlines() {
    static const std::vector<BlockOutline> all = [] {
        std::vector<BlockOutline> list;
        // One outline per distinct name, in the order the names first appear.
        std::set<std::string> seen;
        // insert() reports true only for a new name, so the repeated block3x3h entries add
        // nothing.
        for (const BlockKind& kind : BLOCK_KINDS)
            if (seen.insert(kind.name).second) list.push_back(build(kind));
        return list;
    }();
    return all;
}

const BlockOutline* blockOutline(const std::string& name) {
    for (const BlockOutline& o : blockOutlines())
        if (o.name == name) return &o;
    return nullptr;
}

}  // namespace appdata::geometry
