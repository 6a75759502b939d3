#pragma once

// The ground below the stack: a grassy mound whose outline is both the hill image and its static body.

#include <vector>

#include "appdata/geometry/polygon.hpp"

namespace appdata::geometry {

inline constexpr int HILL_WIDTH = 820;   ///< hill image, art pixels
inline constexpr int HILL_HEIGHT = 232;

/// The mound's two convex pieces, clockwise, relative to the image centre.
const std::vector<Polygon>& hillPieces();

/// Their union's outline, clockwise.
const Polygon& hillSilhouette();

}  // namespace appdata::geometry
