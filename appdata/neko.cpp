/*
 * Builds the cat's two shapes at density 6 and friction 0.6, both in category 1 with mask 1.
 */
#include "appdata/neko.hpp"

#include "appdata/geometry/hero_shapes.hpp"

namespace appdata::neko {

ShapeSet physicsData(double scale) {
    return geometry::heroShapeSet(
        {
            {"body_neko", 1, 1},
            {"head_neko", 1, 1},
        },
        6, 0.6, scale);
}

}  // namespace appdata::neko
