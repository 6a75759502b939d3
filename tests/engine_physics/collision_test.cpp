// Collision events arrive after the step, name the other object, and honour filters; removing
// touching bodies from anywhere (listeners included) is safe.
#include <string>
#include <vector>

#include "physics_world.hpp"

namespace {
using namespace physics_test;
using eng::BodyType;

// Fields copied inside the listener; otherAlive tells whether otherRef was still valid at that
// moment, not when the test checks it.
struct Seen {
    eng::CollisionPhase phase;
    eng::DisplayObject* self;
    eng::DisplayObject* other;
    bool otherAlive;
};

TEST_F(PhysicsTest, BeganAndEndedNameTheOtherObjectOnBothSides) {
    auto ground = box(160, 300, 300, 20, BodyType::static_);
    auto crate = box(160, 250, 20, 20);
    std::vector<Seen> crateSaw, groundSaw;
    crate->addCollisionListener([&](const eng::CollisionEvent& e) {
        crateSaw.push_back({e.phase, e.self, e.other, !e.otherRef.expired()});
    });
    ground->addCollisionListener([&](const eng::CollisionEvent& e) {
        groundSaw.push_back({e.phase, e.self, e.other, !e.otherRef.expired()});
    });
    engine->runFrames(60);
    // Resting contact adds no further events: one landing gives one began on each side. ASSERT
    // stops the test here because the next lines index the vector.
    ASSERT_EQ(crateSaw.size(), 1u);
    EXPECT_EQ(crateSaw[0].phase, eng::CollisionPhase::began);
    EXPECT_EQ(crateSaw[0].self, crate.get());
    EXPECT_EQ(crateSaw[0].other, ground.get());
    EXPECT_TRUE(crateSaw[0].otherAlive);
    ASSERT_EQ(groundSaw.size(), 1u);
    EXPECT_EQ(groundSaw[0].other, crate.get());

    crate->body()->setLinearVelocity(0, -300);  // leaves the ground
    engine->runFrames(5);
    ASSERT_EQ(crateSaw.size(), 2u);
    EXPECT_EQ(crateSaw[1].phase, eng::CollisionPhase::ended);
}

struct FilterCase {
    const char* name;
    eng::Filter faller, floor;
    bool collides;
};

class FilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, FallerLandsOnlyWhenTheFiltersAgree) {
    const FilterCase& c = GetParam();
    box(160, 300, 300, 20, BodyType::static_, c.floor);
    auto faller = box(160, 250, 20, 20, BodyType::dynamic, c.faller);
    int began = 0;
    faller->addCollisionListener([&](const eng::CollisionEvent& e) { began += e.phase == eng::CollisionPhase::began; });
    engine->runFrames(60);
    // A stopped faller rests at 300 - 10 - 10 = 280, while one that falls through for a second is
    // near 397, so the floor's centre at 300 tells the two apart.
    EXPECT_EQ(faller->y < 300, c.collides) << c.name << ": y " << faller->y;
    EXPECT_EQ(began > 0, c.collides) << c.name;
}

// One refusal is enough: in floorMaskExcludesFaller the faller accepts 0x1, but the floor's mask
// 0x3 lacks the faller's 0x4. In bothMasksAgree each mask holds the other's bit. An equal non-zero
// group overrides the masks: -3 keeps the bodies apart although both masks are 0xFFFF, and 5 makes
// them collide although both masks are 0.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(FilterCase{"defaults", {}, {}, true},
                      FilterCase{"maskExcludesFloor", {0x2, 0xFFFD, 0}, {0x2, 0xFFFF, 0}, false},
                      FilterCase{"floorMaskExcludesFaller", {0x4, 0xFFFF, 0}, {0x1, 0x3, 0}, false},
                      FilterCase{"bothMasksAgree", {0x4, 0x1, 0}, {0x1, 0x4, 0}, true},
                      FilterCase{"sameNegativeGroup", {0x1, 0xFFFF, -3}, {0x1, 0xFFFF, -3}, false},
                      FilterCase{"samePositiveGroupBeatsMask", {0x2, 0x0, 5}, {0x1, 0x0, 5}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SensorReportsButDoesNotStop) {
    auto zone = eng::newRect(*layer, 160, 300, 300, 20);
    eng::FixtureDef sensor = boxFixture(300, 20);
    sensor.isSensor = true;
    physics().addBody(*zone, BodyType::static_, {sensor});
    auto crate = box(160, 250, 20, 20);
    int began = 0;
    crate->addCollisionListener([&](const eng::CollisionEvent& e) { began += e.phase == eng::CollisionPhase::began; });
    engine->runFrames(60);
    EXPECT_EQ(began, 1);
    // The zone ends at 310, so a centre beyond 320 means that the whole crate has passed through.
    EXPECT_GT(crate->y, 320);
}

// Blocks resting on a hill with the hero on top, tied to one of them; a dropped crate lands on the
// blocks and its listener removes the whole block group in the middle of delivery.
TEST_F(PhysicsTest, RemovingATouchingGroupFromAListenerIsSafe) {
    box(160, 400, 320, 20, BodyType::static_);
    auto blocks = eng::newGroup(*layer);
    std::vector<std::shared_ptr<eng::Rect>> stack;
    // Fills the lower row first: stack[0] to stack[5] at y 380, stack[6] to stack[11] at y 360.
    // stack[8], which the rope uses, is the upper block at x 150.
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 6; ++i) stack.push_back(box(*blocks, 110 + 20 * i, 380 - 20 * row, 20, 20));
    auto hero = box(160, 330, 20, 20);
    auto limb = box(160, 345, 6, 10);
    eng::Joint* hip = physics().newPivotJoint(*hero, *limb, 160, 340);
    // The rope ties a body that stays to one that will go, so it must disappear with the blocks,
    // while hip keeps both its bodies.
    eng::Joint* rope = physics().newRopeJoint(*limb, *stack[8], 0, 0, 0, 0, 30);
    ASSERT_NE(hip, nullptr);
    ASSERT_NE(rope, nullptr);
    engine->runFrames(60);  // everything settles and touches
    const int before = physics().bodyCount();

    // The crate spans x 110 to 130 and so comes down across two columns, centred at 110 and 130;
    // more than one began event can be waiting when the first one removes the blocks.
    auto crate = box(120, 250, 20, 20);
    int removals = 0;
    crate->addCollisionListener([&](const eng::CollisionEvent& e) {
        if (e.phase != eng::CollisionPhase::began || e.other->parent() != blocks.get()) return;
        ++removals;
        blocks->removeSelf();
        blocks->removeSelf();  // twice: harmless
    });
    engine->runFrames(120);

    EXPECT_EQ(removals, 1);  // later events naming removed blocks were dropped
    // There are 15 bodies before (hill, 12 blocks, hero, limb); plus the crate and minus the
    // blocks, that leaves 4.
    EXPECT_EQ(physics().bodyCount(), before + 1 - 12);
    EXPECT_TRUE(rope->isRemoved());
    EXPECT_FALSE(hip->isRemoved());
    EXPECT_EQ(stack[0]->body(), nullptr);
    EXPECT_NEAR(hero->y, 400 - 10 - 10, 3);  // fell through the gap onto the hill
    rope->removeSelf();                      // after its body went: harmless
}

TEST_F(PhysicsTest, EventsNamingABodyRemovedBeforeDeliveryAreDropped) {
    box(160, 300, 300, 20, BodyType::static_);
    auto a = box(150, 280, 20, 20);
    auto b = box(165, 280, 20, 20);  // overlaps A, and both sit on the ground
    int toA = 0, toBfromA = 0, toB = 0;
    a->addCollisionListener([&](const eng::CollisionEvent&) { ++toA; });
    b->addCollisionListener([&](const eng::CollisionEvent& e) {
        ++toB;
        toBfromA += e.other == a.get();
    });
    // Stepping and delivering by hand leaves a gap in which to remove a body. Of the three
    // contacts, ground with a, ground with b and a with b, two name a and must vanish.
    physics().step();
    a->removeSelf();
    physics().deliverCollisions();
    EXPECT_EQ(toA, 0);
    EXPECT_EQ(toBfromA, 0);
    EXPECT_EQ(toB, 1);  // ground and B
}

TEST_F(PhysicsTest, DestroyedObjectsLoseTheirBodiesWithoutBeingRemoved) {
    {
        // Made without newRect, so no group holds it and the shared pointer is its only owner; the
        // end of the block destroys it with no removeSelf.
        auto orphan = std::make_shared<eng::Rect>(20.0, 20.0);
        orphan->x = 100;
        physics().addBody(*orphan, BodyType::dynamic, {boxFixture(20, 20)});
        EXPECT_EQ(physics().bodyCount(), 1);
    }
    engine->runFrames(1);
    EXPECT_EQ(physics().bodyCount(), 0);
}

}  // namespace
