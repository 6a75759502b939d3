/*
 * Converts a set of grid cells into pixel polygons in two independent ways. insetOutline chains
 * the cell sides that face empty space into one loop and shifts its corners inwards, while pieces
 * merges cells into rectangles and trims just the sides that face outside. Both ask has() about
 * neighbours and place vertices through toPixels, so their results share one origin, the centre of
 * the box.
 */
#include "appdata/geometry/polyomino.hpp"

#include <cassert>
#include <map>
#include <utility>

namespace appdata::geometry {
namespace {

struct Rect {
    int c0, c1, r0, r1;                      // inclusive cell range
    bool outTop, outBottom, outLeft, outRight;  // whole side faces outside (else whole side is inside)
};

struct Edge {
    int x0, y0, x1, y1;  // grid vertices
};

}  // namespace

Polyomino::Polyomino(const std::vector<GridCell>& cells, int cols, int rows)
    : filled_(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(cols), false)), cols_(cols), rows_(rows) {
    // The indices are not checked, so each cell must lie within cols × rows.
    for (const GridCell& c : cells) filled_[static_cast<size_t>(c.row)][static_cast<size_t>(c.col)] = true;
}

// Cells beyond the box count as empty, which lets callers probe row -1 or column cols_ and makes
// the box's border an outside.
bool Polyomino::has(int row, int col) const {
    return row >= 0 && col >= 0 && row < rows_ && col < cols_ && filled_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

Point Polyomino::toPixels(double col, double row) const {
    return {col * CELL - cols_ * CELL / 2, row * CELL - rows_ * CELL / 2};
}

Polygon Polyomino::insetOutline(double inset) const {
    // Directed boundary edges, clockwise on screen: the shape lies to the right of each edge.
    std::multimap<std::pair<int, int>, Edge> from;
    // A side between two filled cells is never inserted, so just the boundary remains, each edge
    // keyed by its start vertex.
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (!has(r, c)) continue;
            if (!has(r - 1, c)) from.insert({{c, r}, {c, r, c + 1, r}});
            if (!has(r, c + 1)) from.insert({{c + 1, r}, {c + 1, r, c + 1, r + 1}});
            if (!has(r + 1, c)) from.insert({{c + 1, r + 1}, {c + 1, r + 1, c, r + 1}});
            if (!has(r, c - 1)) from.insert({{c, r + 1}, {c, r + 1, c, r}});
        }
    }
    std::vector<Edge> loop;
    auto it = from.begin();
    while (it != from.end()) {
        const Edge e = it->second;
        from.erase(it);
        loop.push_back(e);
        // The next edge starts where this one ends. Used edges are erased, so the search fails
        // once the loop has closed.
        it = from.find({e.x1, e.y1});
    }
    assert(from.empty() && "a block kind must be one piece without holes");

    // Keep the corners only, then push each corner inwards along both of its edges' normals.
    Polygon out;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const Edge& in = loop[(i + n - 1) % n];
        const Edge& outEdge = loop[i];
        const int ax = in.x1 - in.x0, ay = in.y1 - in.y0;
        const int bx = outEdge.x1 - outEdge.x0, by = outEdge.y1 - outEdge.y0;
        if (ax == bx && ay == by) continue;
        // For a cell's top-left corner the incoming edge is (0, -1) and the outgoing one (1, 0),
        // so the point moves by (+inset, +inset), into the shape.
        Point p = toPixels(outEdge.x0, outEdge.y0);
        // The inward normal of direction (dx, dy) is (-dy, dx) with y downwards.
        p.x += inset * (-ay - by);
        p.y += inset * (ax + bx);
        out.push_back(p);
    }
    return out;
}

std::vector<Polygon> Polyomino::pieces(double inset, double chamfer) const {
    auto outside = [&](int r, int c) { return !has(r, c); };
    // Horizontal runs whose top and bottom sides are each wholly outside or wholly inside.
    std::vector<Rect> rects;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_;) {
            if (!has(r, c)) {
                ++c;
                continue;
            }
            // A run breaks where the top or bottom changes between outside and inside, since a
            // side is inset as a whole. A T with three cells above one gives three runs in its top
            // row, because only the middle cell has a neighbour below.
            const bool top = outside(r - 1, c), bottom = outside(r + 1, c);
            int end = c;
            while (has(r, end + 1) && outside(r - 1, end + 1) == top && outside(r + 1, end + 1) == bottom) ++end;
            rects.push_back({c, end, r, r, top, bottom, outside(r, c - 1), outside(r, end + 1)});
            c = end + 1;
        }
    }
    // Stack runs of equal span whose left and right sides agree.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = 0; j < rects.size() && !merged; ++j) {
                Rect& a = rects[i];
                const Rect& b = rects[j];
                if (i == j || b.r0 != a.r1 + 1 || b.c0 != a.c0 || b.c1 != a.c1) continue;
                // Merging these would make a side that is part outside, part inside. In the T, the
                // middle cell has neighbours left and right but the stem has none, so they stay
                // apart.
                if (a.outLeft != b.outLeft || a.outRight != b.outRight) continue;
                a.r1 = b.r1;
                a.outBottom = b.outBottom;
                // Erasing shifts the later elements and invalidates references, so the flag ends
                // both loops and the scan starts afresh.
                rects.erase(rects.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
    std::vector<Polygon> out;
    for (const Rect& q : rects) {
        const Point tl = toPixels(q.c0, q.r0), br = toPixels(q.c1 + 1, q.r1 + 1);
        const double x0 = tl.x + (q.outLeft ? inset : 0), x1 = br.x - (q.outRight ? inset : 0);
        const double y0 = tl.y + (q.outTop ? inset : 0), y1 = br.y - (q.outBottom ? inset : 0);
        const double k = chamfer;
        Polygon p;
        // `before` and `after` replace a cut corner and must come in clockwise order, or the piece
        // would cross itself.
        auto corner = [&](bool cut, Point at, Point before, Point after) {
            if (!cut) {
                p.push_back(at);
                return;
            }
            p.push_back(before);
            p.push_back(after);
        };
        // A single 72-pixel cell with inset 2 and chamfer 6 has this corner at (-34, -34), cut to
        // (-34, -28) and (-28, -34). Where one of the two sides is inside, the corner stays square
        // to meet its neighbour.
        corner(q.outTop && q.outLeft, {x0, y0}, {x0, y0 + k}, {x0 + k, y0});
        corner(q.outTop && q.outRight, {x1, y0}, {x1 - k, y0}, {x1, y0 + k});
        corner(q.outBottom && q.outRight, {x1, y1}, {x1, y1 - k}, {x1 - k, y1});
        corner(q.outBottom && q.outLeft, {x0, y1}, {x0 + k, y1}, {x0, y1 - k});
        out.push_back(p);
    }
    return out;
}

}  // namespace appdata::geometry
