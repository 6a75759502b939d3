#pragma once

// Collision outlines of every block kind, from the same geometry that draws the block images.

#include "appdata/geometry/shape_set.hpp"

namespace appdata::block {

using ShapeSet = geometry::ShapeSet;

/// A fresh set holding one entry per distinct block kind name, every coordinate times `scale`.
ShapeSet physicsData(double scale = 1);

}  // namespace appdata::block
