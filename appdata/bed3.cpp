/*
 * Puts the shared hill pieces into a new set under one name.
 */
#include "appdata/bed3.hpp"

#include "appdata/geometry/ground.hpp"

namespace appdata::bed3 {

ShapeSet physicsData(double scale) {
    ShapeSet set;
    set.add("hill", geometry::hillPieces(), {2, 1}, scale);
    return set;
}

}  // namespace appdata::bed3
