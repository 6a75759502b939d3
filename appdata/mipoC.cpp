/*
 * Builds hero 1's shapes at density 2 and friction 0.6; mask 1 limits body, head and tail to
 * category 1, while the limbs' 65535 accepts every category.
 */
#include "appdata/mipoC.hpp"

#include "appdata/geometry/hero_shapes.hpp"

namespace appdata::mipoC {

ShapeSet physicsData(double scale) {
    return geometry::heroShapeSet(
        {
            {"body", 4, 1},
            {"head", 2, 1},
            {"left_arm", 2, 65535},
            {"left_leg", 2, 65535},
            {"right_arm", 2, 65535},
            {"right_leg", 2, 65535},
            {"tail", 2, 1},
        },
        2, 0.6, scale);
}

}  // namespace appdata::mipoC
