/*
 * Hands two part names and fixed numbers to the shared hero shape builder, passing `scale`
 * through.
 */
#include "appdata/arai2.hpp"

#include "appdata/geometry/hero_shapes.hpp"

namespace appdata::arai2 {

ShapeSet physicsData(double scale) {
    return geometry::heroShapeSet(
        {
            {"body_ara", 1, 1},
            {"head_ara1", 1, 1},
        },
        2, 0.6, scale);
}

}  // namespace appdata::arai2
