#pragma once

// Outlines of the block kinds on a grid of 72 art pixels a cell, centred on each kind's bounding box. The
// art tool fills `silhouette` and the block shape set hands `pieces` to the physics engine, so what the
// player sees is what collides.

#include <string>
#include <vector>

#include "appdata/geometry/polygon.hpp"

namespace appdata::geometry {

inline constexpr double CELL = 72;   ///< art pixels a cell
inline constexpr double INSET = 1;   ///< gap kept from every outer cell edge, so neighbours never overlap
inline constexpr double CHAMFER = 3; ///< corner cut of convex corners, kept inside the art's rounding

enum class BlockLook { Carved, Switch, Bun, Pebble, Candy };

struct GridCell {
    int row = 0, col = 0;  ///< within the bounding box, from its top-left cell
};

struct BlockOutline {
    std::string name;
    BlockLook look = BlockLook::Carved;
    int cols = 1, rows = 1;          ///< bounding box in cells; the image is cols·72 × rows·72
    std::vector<GridCell> cells;     ///< the kind's cells
    Polygon silhouette;              ///< outer outline, clockwise; may be concave
    double cornerRadius = 4;         ///< rounding the art applies to the silhouette's corners
    std::vector<Polygon> pieces;     ///< convex, clockwise, 3..8 points each; their union is the body

    double width() const { return cols * CELL; }
    double height() const { return rows * CELL; }
};

/// The outline of the block kind called `name`, or nullptr for a name the catalogue does not hold.
const BlockOutline* blockOutline(const std::string& name);

/// Every distinct kind's outline, in catalogue order.
const std::vector<BlockOutline>& blockOutlines();

}  // namespace appdata::geometry
