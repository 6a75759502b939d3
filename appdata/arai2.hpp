#pragma once

// Collision outlines of hero 3 (the raccoon), two solid pieces, from the same blobs that draw its part images.

#include "appdata/geometry/shape_set.hpp"

namespace appdata::arai2 {

using ShapeSet = geometry::ShapeSet;

/// A fresh set holding one entry per part, every coordinate times `scale`.
ShapeSet physicsData(double scale = 1);

}  // namespace appdata::arai2
