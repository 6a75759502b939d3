/*
 * Turns a list of part names and collision filters into a shape set by looking up each part's
 * blobs and storing their outlines under the same name.
 */
#include "appdata/geometry/hero_shapes.hpp"

#include <cassert>

#include "appdata/geometry/heroes.hpp"

namespace appdata::geometry {

ShapeSet heroShapeSet(const std::vector<PartFilter>& parts, double density, double friction, double scale) {
    ShapeSet set;
    for (const PartFilter& filter : parts) {
        const HeroPart* part = heroPart(filter.shapeName);
        assert(part && "every listed part has a figure");
        // Where NDEBUG removes the assert, an unknown name is skipped and gets no entry in the
        // set.
        if (!part) continue;
        std::vector<Polygon> pieces;
        for (const Blob& blob : part->blobs) pieces.push_back(blob.piece());
        set.add(filter.shapeName, pieces, {density, friction, filter.categoryBits, filter.maskBits}, scale);
    }
    return set;
}

}  // namespace appdata::geometry
