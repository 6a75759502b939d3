/*
 * Checks the collision polygons of the block kinds and of the ground hill against fixed reference
 * values and against the cell grid the kinds cover. The fixed-value tests compare exact
 * coordinates, materials and filters, while the sweeping tests walk the outline table and look up
 * each kind's fixtures by name. The helpers owns, keepsClear and perimeter turn an outline's list
 * of cells into geometric limits, and the fit test holds the fixtures to those limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/component/block/info.hpp"
#include "appdata/bed3.hpp"
#include "appdata/block.hpp"
#include "appdata/geometry/blocks.hpp"
#include "outline_checks.hpp"

namespace info = app::component::block::info;
namespace geo = appdata::geometry;
using shapes_test::polygonOf;

namespace {

using Pairs = std::vector<std::pair<double, double>>;

// Yields an empty outline when the name or index has no fixture, so a comparison fails instead of
// reading past the end. Callers that index the result directly rely on the fixture being there.
Pairs shapeOf(const appdata::block::ShapeSet& set, const std::string& name, size_t index = 0) {
    const auto fixtures = set.get(name);
    return index < fixtures.size() ? fixtures[index].shape : Pairs{};
}

bool owns(const geo::BlockOutline& o, int row, int col) {
    for (const auto& cell : o.cells)
        if (cell.row == row && cell.col == col) return true;
    return false;
}

// Whether `p` lies in one of the kind's cells at least `inset` away from each side of that cell that faces
// a cell the kind does not own. Two kinds that both keep this never overlap, whatever their placement.
bool keepsClear(const geo::BlockOutline& o, geo::Point p, double inset) {
    // Moves p from pixels around the outline's centre to cell units counted from the top left
    // corner. If width() is two cells, p.x = 0 gives gx = 1, the line between columns 0 and 1.
    const double gx = (p.x + o.width() / 2) / geo::CELL, gy = (p.y + o.height() / 2) / geo::CELL;
    const double eps = 1e-9;
    for (const auto& cell : o.cells) {
        const double left = gx - cell.col, right = cell.col + 1 - gx, top = gy - cell.row, bottom = cell.row + 1 - gy;
        // A negative distance means p is outside this cell. The tolerance lets a point on the line
        // between two cells count for both, so rounding cannot lose it.
        if (std::min({left, right, top, bottom}) < -eps) continue;
        const double need = inset / geo::CELL - eps;
        // A side is tested only when the neighbour beyond it is not owned; where two owned cells
        // meet, a piece may run up to the shared line. Failing here only moves on to the next
        // cell, which may still accept the point.
        if (!owns(o, cell.row, cell.col - 1) && left < need) continue;
        if (!owns(o, cell.row, cell.col + 1) && right < need) continue;
        if (!owns(o, cell.row - 1, cell.col) && top < need) continue;
        if (!owns(o, cell.row + 1, cell.col) && bottom < need) continue;
        return true;
    }
    return false;
}

// Cell edges of the kind that face outside, in pixels.
double perimeter(const geo::BlockOutline& o) {
    // True results add up as ones, so a lone cell gives 4 edges and two cells side by side give 6,
    // the shared edge counting for neither.
    int edges = 0;
    for (const auto& c : o.cells)
        edges += !owns(o, c.row - 1, c.col) + !owns(o, c.row + 1, c.col) + !owns(o, c.row, c.col - 1) +
                 !owns(o, c.row, c.col + 1);
    return edges * geo::CELL;
}

}  // namespace

TEST(BlockShapeSet, ReferenceSquareAtEachScale) {
    // Each expected corner is the scale 1 corner times the scale: 35.5 becomes 17.75 at 0.5 and
    // 142 at 4. These products are exact in binary, which is why plain equality works.
    const struct {
        double scale;
        Pairs expected;
    } cases[] = {
        {0.5, {{-18, -18}, {18, -18}, {17.75, 17.5}, {-18, 17.75}}},
        {4, {{-144, -144}, {144, -144}, {142, 140}, {-144, 142}}},
        {1, {{-36, -36}, {36, -36}, {35.5, 35}, {-36, 35.5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto set = appdata::block::physicsData(c.scale);
        ASSERT_EQ(set.get("block").size(), 1u);
        EXPECT_EQ(shapeOf(set, "block"), c.expected);
    }
    // Picks the scale 1 row by position, so that row must stay third in the table.
    EXPECT_EQ(shapeOf(appdata::block::physicsData(), "block"), cases[2].expected) << "no scale means 1";
}

TEST(BlockShapeSet, ReferenceSquareMaterial) {
    const auto f = appdata::block::physicsData().get("block").at(0);
    EXPECT_EQ(f.density, 2);
    EXPECT_EQ(f.friction, 1);
    EXPECT_EQ(f.bounce, 0);
    EXPECT_EQ(f.filter.categoryBits, 1);
    EXPECT_EQ(f.filter.maskBits, 65535);
    EXPECT_EQ(f.filter.groupIndex, 0);
    EXPECT_EQ(f.radius, 0);
    EXPECT_FALSE(f.isSensor);
}

TEST(BlockShapeSet, BuildsAreIndependent) {
    const auto half = appdata::block::physicsData(0.5);
    // The outline is copied out before the second build, so storage shared between builds and
    // rescaled in place would show up as a difference.
    const Pairs before = shapeOf(half, "block3x3h", 1);
    const auto big = appdata::block::physicsData(4);
    EXPECT_EQ(shapeOf(half, "block3x3h", 1), before);
    EXPECT_EQ(shapeOf(half, "block")[0].first, -18);
    EXPECT_EQ(shapeOf(big, "block")[0].first, -144);
}

TEST(BlockShapeSet, UnknownNamesAndFixtureIds) {
    const auto set = appdata::block::physicsData(0.5);
    EXPECT_TRUE(set.get("no-such-block").empty());
    EXPECT_TRUE(set.get("").empty());
    EXPECT_EQ(set.getFixtureId("block", 1), "");
    EXPECT_EQ(set.getFixtureId("block", 2), "");
    EXPECT_EQ(set.getFixtureId("nothing", 1), "");
    EXPECT_EQ(set.names().size(), info::names().size()) << "the lookups above must not add entries";
}

TEST(BlockShapeSet, HoldsEveryKindNameAndNothingElse) {
    const auto set = appdata::block::physicsData();
    const auto names = set.names();
    // Comparing as sets ignores order. The two iterators come from separate calls to
    // info::names(), so it has to hand back the same container each time.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              std::set<std::string>(info::names().begin(), info::names().end()));
}

TEST(BlockShapeSet, SwitchIsManyLightSlipperyPieces) {
    const auto pieces = appdata::block::physicsData().get("switch");
    EXPECT_GE(pieces.size(), 6u);
    for (const auto& f : pieces) {
        EXPECT_EQ(f.density, 1);
        EXPECT_EQ(f.friction, 0.5);
        EXPECT_EQ(f.filter.categoryBits, 1);
        EXPECT_EQ(f.filter.maskBits, 65535);
    }
}

// Convex, clockwise, 3..8 points, an area close to the cells it covers, and a clearance from every cell the
// kind does not own, so that neighbours in the stack never start overlapping.
TEST(BlockShapeSet, EveryKindOutlineFitsItsCells) {
    const auto set = appdata::block::physicsData();
    for (const geo::BlockOutline& o : geo::blockOutlines()) {
        SCOPED_TRACE(o.name);
        const auto fixtures = set.get(o.name);
        ASSERT_FALSE(fixtures.empty());
        const double full = static_cast<double>(o.cells.size()) * geo::CELL * geo::CELL;
        const double area = shapes_test::totalArea(fixtures);
        // Pieces meet edge to edge, so their summed area is the body's. Carved blocks lose only the inset
        // strip and the corner cuts; the switch and the stones are rounded on purpose.
        const bool rounded = o.look != geo::BlockLook::Carved;
        EXPECT_LE(area, full);
        // A carved kind may lose a strip of INSET along its outer edges plus 1% of its full area;
        // for a single cell that is 4 * CELL * INSET plus 0.01 * CELL * CELL. Other looks must
        // keep 85%.
        EXPECT_GE(area, rounded ? full * 0.85 : full - perimeter(o) * geo::INSET - 0.01 * full);
        // The reference square has to stay inside its cells but owes no gap to the neighbours.
        const double inset = o.name == "block" ? 0 : geo::INSET;
        for (const auto& f : fixtures) {
            const geo::Polygon p = polygonOf(f);
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(geo::isConvexClockwise(p));
            // With a pull of 0 the probes are the corners and quarter points of each edge, 16 for
            // a four-sided piece, so the clearance is measured on the outline itself.
            for (const auto& q : shapes_test::probes(p, 0)) EXPECT_TRUE(keepsClear(o, q, inset)) << q.x << "," << q.y;
        }
    }
}

TEST(BlockShapeSet, PiecesDoNotOverlapEachOther) {
    // Overlapping pieces would count twice in the area above and could hide a gap elsewhere.
    for (const geo::BlockOutline& o : geo::blockOutlines()) {
        SCOPED_TRACE(o.name);
        int doubled = 0;
        // Samples the middles of 4-pixel squares: a height of 8 gives y = -2 and 2.
        for (double y = -o.height() / 2 + 2; y < o.height() / 2; y += 4)
            for (double x = -o.width() / 2 + 2; x < o.width() / 2; x += 4) {
                int holders = 0;
                for (const auto& piece : o.pieces) holders += geo::containsPoint(piece, {x, y});
                doubled += holders > 1;
            }
        EXPECT_EQ(doubled, 0);
    }
}

TEST(GroundShapeSet, HillIsTwoMoundPiecesAtScale) {
    const auto hill = appdata::bed3::physicsData(0.5).get("hill");
    ASSERT_EQ(hill.size(), 2u);
    // The two pieces share the edge between (-110.5, -53.5) and (-106.5, 53). They list it in
    // opposite directions because both run clockwise.
    EXPECT_EQ(hill[0].shape, (Pairs{{125.5, 59.5}, {-12, 61.5}, {-106.5, 53}, {-110.5, -53.5}, {103.5, -53.5},
                                    {165.5, -10.5}, {206.5, 51}}));
    EXPECT_EQ(hill[1].shape, (Pairs{{-170, -9.5}, {-110.5, -53.5}, {-106.5, 53}, {-203.5, 50.5}}));
    for (const auto& f : hill) {
        EXPECT_EQ(f.density, 2);
        EXPECT_EQ(f.friction, 1);
        EXPECT_EQ(f.filter.categoryBits, 1);
        EXPECT_EQ(f.filter.maskBits, 65535);
        EXPECT_TRUE(geo::isConvexClockwise(polygonOf(f)));
    }
    EXPECT_TRUE(appdata::bed3::physicsData().get("block").empty());
}
