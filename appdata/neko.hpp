#pragma once

// Collision outlines of hero 4 (the cat), two solid pieces, from the same blobs that draw its part images.

#include "appdata/geometry/shape_set.hpp"

namespace appdata::neko {

using ShapeSet = geometry::ShapeSet;

/// A fresh set holding one entry per part, every coordinate times `scale`.
ShapeSet physicsData(double scale = 1);

}  // namespace appdata::neko
