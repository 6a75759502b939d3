/*
 * Builds the squirrel's shapes at density 3 and friction 0.8; body and legs accept every category,
 * while head, arms and tail accept only category 1.
 */
#include "appdata/risu.hpp"

#include "appdata/geometry/hero_shapes.hpp"

namespace appdata::risu {

ShapeSet physicsData(double scale) {
    return geometry::heroShapeSet(
        {
            {"body_risu", 2, 65535},
            {"head_risu", 2, 1},
            {"left_arm_risu", 2, 1},
            {"right_arm_risu", 2, 1},
            {"tale_risu", 2, 1},
            {"left_leg_risu", 2, 65535},
            {"right_leg_risu", 2, 65535},
        },
        3, 0.8, scale);
}

}  // namespace appdata::risu
