/*
 * Supplies the hill's constant geometry, built on the first call and returned by reference after
 * that.
 */
#include "appdata/geometry/ground.hpp"

namespace appdata::geometry {

const std::vector<Polygon>& hillPieces() {
    static const std::vector<Polygon> pieces = {
        {{251, 119}, {-24, 123}, {-213, 106}, {-221, -107}, {207, -107}, {331, -21}, {413, 102}},
        {{-340, -19}, {-221, -107}, {-213, 106}, {-407, 101}},
    };
    return pieces;
}

const Polygon& hillSilhouette() {
    // The outline bends inwards at (-213, 106), so no single convex polygon can cover it; the two
    // pieces meet along the side from there to (-221, -107).
    static const Polygon outline = {{-407, 101}, {-340, -19}, {-221, -107}, {207, -107}, {331, -21},
                                    {413, 102},  {251, 119},  {-24, 123},   {-213, 106}};
    return outline;
}

}  // namespace appdata::geometry
