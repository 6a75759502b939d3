#pragma once

// A polyomino on the 72-pixel grid: its inset outer outline and a decomposition into convex pieces that
// never cross that outline.

#include <vector>

#include "appdata/geometry/blocks.hpp"
#include "appdata/geometry/polygon.hpp"

namespace appdata::geometry {

class Polyomino {
public:
    /// `cells` within a bounding box of `cols` × `rows`; connected, without holes.
    Polyomino(const std::vector<GridCell>& cells, int cols, int rows);

    /// The outer boundary, clockwise, each edge moved inwards by `inset`, in pixels centred on the box.
    Polygon insetOutline(double inset) const;

    /// Rectangles of merged cells, each side that faces outside moved inwards by `inset` and each convex
    /// outer corner cut by `chamfer`. Sides inside the shape stay on the cell lines, so pieces meet edge to
    /// edge without cracks. Clockwise.
    std::vector<Polygon> pieces(double inset, double chamfer) const;

private:
    bool has(int row, int col) const;
    Point toPixels(double col, double row) const;

    std::vector<std::vector<bool>> filled_;
    int cols_, rows_;
};

}  // namespace appdata::geometry
