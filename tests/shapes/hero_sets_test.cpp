/*
 * Checks the collision parts of four character sets, and which parts may touch, against one table
 * of expected values. Each row pairs a part's name with a function that builds its set at a given
 * scale, so the tests can loop over parts without naming a set's namespace. The filter test takes
 * filters from freshly built sets and applies the two-way rule in collide, with no physics world
 * running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "appdata/arai2.hpp"
#include "appdata/block.hpp"
#include "appdata/mipoC.hpp"
#include "appdata/neko.hpp"
#include "appdata/risu.hpp"
#include "outline_checks.hpp"

namespace geo = appdata::geometry;
using shapes_test::polygonOf;

namespace {

using Build = std::function<geo::ShapeSet(double)>;

// One part and what is expected of it. Density, friction, category and mask apply to each of the
// part's fixtures, while set is only a label for grouping and messages.
struct PartRow {
    const char* set;
    Build build;
    const char* name;
    size_t fixtures;
    double density, friction;
    int category, mask;
};

// The rows sit in a function-local static built on first use, so the references handed out by row
// stay valid between calls. Part names are unique across the sets, which lets row search by name
// alone.
const std::vector<PartRow>& partTable() {
    static const Build mipo = [](double s) { return appdata::mipoC::physicsData(s); };
    static const Build risu = [](double s) { return appdata::risu::physicsData(s); };
    static const Build arai = [](double s) { return appdata::arai2::physicsData(s); };
    static const Build neko = [](double s) { return appdata::neko::physicsData(s); };
    static const std::vector<PartRow> rows = {
        {"mipoC", mipo, "body", 2, 2, 0.6, 4, 1},
        {"mipoC", mipo, "head", 2, 2, 0.6, 2, 1},
        {"mipoC", mipo, "left_arm", 2, 2, 0.6, 2, 65535},
        {"mipoC", mipo, "left_leg", 2, 2, 0.6, 2, 65535},
        {"mipoC", mipo, "right_arm", 1, 2, 0.6, 2, 65535},
        {"mipoC", mipo, "right_leg", 2, 2, 0.6, 2, 65535},
        {"mipoC", mipo, "tail", 1, 2, 0.6, 2, 1},
        {"risu", risu, "body_risu", 2, 3, 0.8, 2, 65535},
        {"risu", risu, "head_risu", 4, 3, 0.8, 2, 1},
        {"risu", risu, "left_arm_risu", 1, 3, 0.8, 2, 1},
        {"risu", risu, "right_arm_risu", 1, 3, 0.8, 2, 1},
        {"risu", risu, "tale_risu", 2, 3, 0.8, 2, 1},
        {"risu", risu, "left_leg_risu", 1, 3, 0.8, 2, 65535},
        {"risu", risu, "right_leg_risu", 1, 3, 0.8, 2, 65535},
        {"arai2", arai, "body_ara", 5, 2, 0.6, 1, 1},
        {"arai2", arai, "head_ara1", 5, 2, 0.6, 1, 1},
        {"neko", neko, "body_neko", 8, 6, 0.6, 1, 1},
        {"neko", neko, "head_neko", 5, 6, 0.6, 1, 1},
    };
    return rows;
}

// The first fixture can speak for the whole part because the table test requires the same filter
// on each of its fixtures. Every call builds the set anew.
eng::Filter filterOf(const PartRow& row) { return row.build(1).get(row.name).at(0).filter; }

const PartRow& row(const std::string& name) {
    for (const PartRow& r : partTable())
        if (r.name == name) return r;
    // A misspelt part name throws, which gtest reports as a failed test rather than comparing the
    // wrong part.
    throw std::runtime_error("no row " + name);
}

bool collide(const eng::Filter& a, const eng::Filter& b) {
    // Each side's category must be in the other's mask. A mask of 65535 on left_arm is not enough
    // to touch body: body's mask is 1 and the arm's category is 2, so 2 & 1 = 0. Group indices are
    // left out, since the filters compared here all have 0.
    return (a.categoryBits & b.maskBits) != 0 && (b.categoryBits & a.maskBits) != 0;
}

}  // namespace

TEST(HeroShapeSets, PartsHaveTheirCountsMaterialsAndFilters) {
    for (const PartRow& r : partTable()) {
        SCOPED_TRACE(std::string(r.set) + " " + r.name);
        // Built at 0.25 while filterOf builds at 1; counts, materials and filters in the table
        // carry no scale.
        const auto fixtures = r.build(0.25).get(r.name);
        ASSERT_EQ(fixtures.size(), r.fixtures);
        for (const auto& f : fixtures) {
            EXPECT_EQ(f.density, r.density);
            EXPECT_EQ(f.friction, r.friction);
            EXPECT_EQ(f.bounce, 0);
            EXPECT_EQ(f.filter.categoryBits, r.category);
            EXPECT_EQ(f.filter.maskBits, r.mask);
            EXPECT_EQ(f.filter.groupIndex, 0);
            EXPECT_EQ(f.pe_fixture_id, "");
            const geo::Polygon p = polygonOf(f);
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(geo::isConvexClockwise(p));
        }
    }
}

TEST(HeroShapeSets, EachSetHoldsOnlyItsOwnParts) {
    const std::vector<std::pair<const char*, size_t>> sets = {{"mipoC", 7}, {"risu", 7}, {"arai2", 2}, {"neko", 2}};
    for (const auto& [set, count] : sets) {
        size_t held = 0;
        // The test above finds each listed name in its set, so a matching count also shows that
        // the table misses no part. A label without rows would leave held at 0 and fail.
        for (const PartRow& r : partTable())
            if (std::string(r.set) == set) held = r.build(1).names().size();
        EXPECT_EQ(held, count) << set;
    }
    EXPECT_TRUE(appdata::mipoC::physicsData().get("body_risu").empty());
    EXPECT_TRUE(appdata::neko::physicsData().get("body").empty());
}

TEST(HeroShapeSets, MascotTailIsTheFixedPolygonScaled) {
    using Pairs = std::vector<std::pair<double, double>>;
    EXPECT_EQ(appdata::mipoC::physicsData().get("tail").at(0).shape,
              (Pairs{{-18.5, -14}, {22, -9.5}, {22, -8.5}, {19, 3.5}, {1.5, 12}, {-18.5, 9}, {-24, -2.5}}));
    // Each coordinate is a quarter of the one above, such as -18.5 to -4.625, and is exact in
    // binary, so plain equality holds.
    EXPECT_EQ(appdata::mipoC::physicsData(0.25).get("tail").at(0).shape,
              (Pairs{{-4.625, -3.5}, {5.5, -2.375}, {5.5, -2.125}, {4.75, 0.875}, {0.375, 3}, {-4.625, 2.25}, {-6, -0.625}}));
}

TEST(HeroShapeSets, BuildsAtTwoScalesStayIndependent) {
    const auto small = appdata::risu::physicsData(0.25);
    const auto before = small.get("head_risu");
    const auto hard = appdata::risu::physicsData(0.375);
    EXPECT_EQ(small.get("head_risu")[2].shape, before[2].shape);
    // 0.375 / 0.25 = 1.5. Comparing with EXPECT_DOUBLE_EQ allows for rounding in the two separate
    // multiplications.
    EXPECT_DOUBLE_EQ(hard.get("head_risu")[2].shape[0].first, before[2].shape[0].first * 1.5);
}

// Who passes through whom: the mascot's limbs bump each other, its head, tail and torso pass through its
// limbs, the squirrel's legs bump each other, and the witch's anchor holds heroes 1 and 2 only.
TEST(HeroShapeSets, FilterRulesBetweenPartsAndTheWitchAnchor) {
    // Category 3 and mask 6. A part with category 2 and mask 1 touches it, since 3 & 1 = 1 and 2 &
    // 6 = 2; a part with category 1 does not, since 1 & 6 = 0.
    const eng::Filter witch{3, 6, 0};
    const eng::Filter block = appdata::block::physicsData().get("block").at(0).filter;
    const struct {
        const char* a;
        const char* b;
        bool touches;
    } pairs[] = {
        {"left_arm", "body", false},     {"left_arm", "right_arm", true}, {"left_leg", "right_leg", true},
        {"left_arm", "left_leg", true},  {"head", "left_arm", false},     {"tail", "right_leg", false},
        {"head", "body", false},         {"left_leg_risu", "right_leg_risu", true},
        {"body_risu", "left_leg_risu", true}, {"head_risu", "left_arm_risu", false},
        {"tale_risu", "body_risu", false},
    };
    for (const auto& p : pairs) EXPECT_EQ(collide(filterOf(row(p.a)), filterOf(row(p.b))), p.touches) << p.a << " / " << p.b;
    for (const PartRow& r : partTable()) {
        const bool heroOneOrTwo = std::string(r.set) == "mipoC" || std::string(r.set) == "risu";
        EXPECT_EQ(collide(witch, filterOf(r)), heroOneOrTwo) << "witch / " << r.name;
        // The block's mask takes in every category, and each part's mask includes the block's
        // category 1, so no part falls through blocks.
        EXPECT_TRUE(collide(block, filterOf(r))) << "block / " << r.name;
    }
    EXPECT_FALSE(collide(witch, block));
}
