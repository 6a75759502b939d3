#include "appdata/block.hpp"

#include "appdata/geometry/blocks.hpp"

namespace appdata::block {

namespace {
geometry::Material materialOf(const geometry::BlockOutline& outline) {
    switch (outline.look) {
        case geometry::BlockLook::Switch: return {1, 0.5};  // lighter and slicker than a stone cell
        case geometry::BlockLook::Bun:
        case geometry::BlockLook::Pebble:
        case geometry::BlockLook::Candy: return {2.5, 0.8};  // a dropped stone lands with some weight
        case geometry::BlockLook::Carved: break;
    }
    return {2, 1};
}
}  // namespace

ShapeSet physicsData(double scale) {
    ShapeSet set;
    for (const geometry::BlockOutline& outline : geometry::blockOutlines())
        set.add(outline.name, outline.pieces, materialOf(outline), scale);
    return set;
}

}  // namespace appdata::block
