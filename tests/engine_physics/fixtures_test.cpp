// Fixture records Box2D would abort on are skipped with a log line; the rest still make a body.
#include <string>
#include <vector>

#include "physics_world.hpp"

namespace {
using namespace physics_test;
using Outline = std::vector<std::pair<double, double>>;

struct OutlineCase {
    const char* name;
    Outline shape;
    double radius;
    bool builds;
    const char* log;  // part of the line logged, or "" for none
};

class OutlineTest : public PhysicsTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, BuildsOrSkipsWithALine) {
    const OutlineCase& c = GetParam();
    auto obj = eng::newRect(*layer, 100, 100, 10, 10);
    eng::FixtureDef def;
    def.shape = c.shape;
    def.radius = c.radius;
    def.pe_fixture_id = "piece";
    // Captured around addBody alone, so that output from the setup or from the later frames can't
    // decide the result.
    testing::internal::CaptureStderr();
    eng::Body* body = physics().addBody(*obj, eng::BodyType::dynamic, {def});
    const std::string err = testing::internal::GetCapturedStderr();
    // Whether a body results and whether a line is logged are separate questions: concaveL does
    // both.
    EXPECT_EQ(body != nullptr, c.builds) << c.name;
    if (*c.log) {
        EXPECT_NE(err.find(c.log), std::string::npos) << c.name << ": " << err;
    } else {
        EXPECT_EQ(err, "") << c.name;
    }
    // Stepping the world gives Box2D the chance to abort on a bad shape that got through.
    engine->runFrames(2);
}

// ninePoints is refused for its count, although its equal points have no area either. In
// pointsWeldedTogether 0.01 units is a third of a millimetre at 30 units to the metre, so near
// that the corners merge. concaveL loses its inner corner (0, 0), and the five others form the
// hull.
INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineTest,
    ::testing::Values(OutlineCase{"triangle", {{0, -10}, {10, 10}, {-10, 10}}, 0, true, ""},
                      OutlineCase{"octagonCounterClockwise", {{4, -10}, {-4, -10}, {-10, -4}, {-10, 4}, {-4, 10}, {4, 10}, {10, 4}, {10, -4}}, 0, true, ""},
                      OutlineCase{"circle", {}, 5, true, ""},
                      OutlineCase{"twoPoints", {{0, 0}, {10, 0}}, 0, false, "3 to 8 points"},
                      OutlineCase{"ninePoints", Outline(9, {0, 0}), 0, false, "3 to 8 points"},
                      OutlineCase{"collinear", {{0, 0}, {5, 0}, {10, 0}}, 0, false, "no area"},
                      OutlineCase{"pointsWeldedTogether", {{0, 0}, {0.01, 0}, {0, 0.01}}, 0, false, "no area"},
                      OutlineCase{"concaveL", {{-10, -10}, {0, -10}, {0, 0}, {10, 0}, {10, 10}, {-10, 10}}, 0, true, "convex hull"},
                      OutlineCase{"negativeRadius", {}, -1, false, "negative radius"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CompoundBodyKeepsItsGoodPiecesAndEmptyListUsesTheObjectsBox) {
    auto obj = eng::newRect(*layer, 100, 100, 40, 20);
    eng::FixtureDef bad;
    bad.shape = {{0, 0}, {1, 0}};
    ASSERT_NE(physics().addBody(*obj, eng::BodyType::dynamic, {boxFixture(20, 20), bad, boxFixture(20, 20)}), nullptr);
    // A 20 x 20 piece weighs (20 / 30)² = 0.444 at density 1, so 0.889 shows that both good pieces
    // count, though they overlap, and that the two-point piece adds nothing.
    EXPECT_NEAR(obj->body()->mass(), 2 * (20.0 / 30) * (20.0 / 30), 1e-3);

    auto plain = eng::newRect(*layer, 200, 100, 30, 60);
    ASSERT_NE(physics().addBody(*plain, eng::BodyType::dynamic, {}), nullptr);
    EXPECT_NEAR(plain->body()->mass(), 1.0 * 2.0, 1e-3);
}

TEST_F(PhysicsTest, BodiesOnlyForLiveObjectsAndOneEach) {
    auto obj = box(100, 100, 10, 10);
    // Refused because box() already gave the object a body; once that is removed, the object is
    // still live and may get a new one.
    EXPECT_EQ(physics().addBody(*obj, eng::BodyType::dynamic, {boxFixture(10, 10)}), nullptr);
    obj->body()->removeSelf();
    EXPECT_EQ(obj->body(), nullptr);
    EXPECT_NE(physics().addBody(*obj, eng::BodyType::dynamic, {boxFixture(10, 10)}), nullptr);
    EXPECT_EQ(physics().bodyCount(), 1);
    obj->removeSelf();
    EXPECT_EQ(physics().bodyCount(), 0);
    // obj still holds the rectangle, but removeSelf has ended its life on the stage, and that is
    // enough to refuse a body.
    EXPECT_EQ(physics().addBody(*obj, eng::BodyType::dynamic, {boxFixture(10, 10)}), nullptr);
}

}  // namespace
