#pragma once

// Collision outline of the ground ("hill") below the stack.

#include "appdata/geometry/shape_set.hpp"

namespace appdata::bed3 {

using ShapeSet = geometry::ShapeSet;

/// A fresh set holding "hill", every coordinate times `scale`.
ShapeSet physicsData(double scale = 1);

}  // namespace appdata::bed3
