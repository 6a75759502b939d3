#pragma once

// Collision outlines of hero 2's ragdoll (the squirrel), from the same blobs that draw its part images.

#include "appdata/geometry/shape_set.hpp"

namespace appdata::risu {

using ShapeSet = geometry::ShapeSet;

/// A fresh set holding one entry per part, every coordinate times `scale`.
ShapeSet physicsData(double scale = 1);

}  // namespace appdata::risu
