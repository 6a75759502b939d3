// Pivots keep their limits and ropes their maximum length, however the bodies swing.
#include "physics_world.hpp"

namespace {
using namespace physics_test;
using eng::BodyType;

TEST_F(PhysicsTest, PivotLimitsHoldAHangingLimb) {
    auto shoulder = box(160, 100, 20, 20, BodyType::static_);
    auto arm = box(160, 130, 10, 40);  // hangs below the pivot at (160, 110)
    eng::Joint* joint = physics().newPivotJoint(*shoulder, *arm, 160, 110);
    ASSERT_NE(joint, nullptr);
    joint->setRotationLimits(-10, 10);
    joint->setLimitEnabled(true);
    EXPECT_TRUE(joint->isLimitEnabled());
    EXPECT_NEAR(joint->getRotationLimits().first, -10, 1e-4);

    double widest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        if (frame % 30 == 0) arm->body()->applyForce(frame % 60 == 0 ? 300 : -300, 0, arm->x, arm->y + 20);
        engine->runFrames(1);
        widest = std::max(widest, std::abs(joint->jointAngle()));
        ASSERT_NEAR(distance(*arm, *shoulder), 30, 0.5) << "the pivot came apart at frame " << frame;
    }
    EXPECT_GT(widest, 8.0);   // the pushes did reach the limits
    EXPECT_LT(widest, 11.5);  // and the limits held
}

// A limb that its weight holds against one end of a narrow range rests there; it is not put back to
// the other end every step while it keeps turning (and dragging what it touches).
TEST_F(PhysicsTest, ALimbHeldAgainstANarrowLimitComesToRest) {
    struct Case {
        double lower, upper, reportedLower, reportedUpper;
    };
    const Case cases[] = {{-4, 0, -4, 0}, {0, 4, 0, 4}, {0, 1, -1.5, 2.5}, {0, 0, 0, 0}, {-10, 0, -10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " to " + std::to_string(c.upper));
        auto shoulder = box(160, 100, 20, 20, BodyType::static_);
        auto arm = box(185, 100, 40, 6);  // sticks out to the right: its weight turns it clockwise
        eng::Joint* joint = physics().newPivotJoint(*shoulder, *arm, 165, 100);
        ASSERT_NE(joint, nullptr);
        joint->setRotationLimits(c.lower, c.upper);
        joint->setLimitEnabled(true);
        EXPECT_NEAR(joint->getRotationLimits().first, c.reportedLower, 1e-4);
        EXPECT_NEAR(joint->getRotationLimits().second, c.reportedUpper, 1e-4);
        engine->runFor(2000);
        EXPECT_LT(std::abs(arm->body()->getAngularVelocity()), 1) << "degrees a second";
        EXPECT_NEAR(joint->jointAngle(), c.reportedUpper, 2.5) << "it rests against its upper end";
        shoulder->removeSelf();
        arm->removeSelf();
        engine->runFrames(1);
    }
}

TEST_F(PhysicsTest, PivotWithoutLimitSwingsFreely) {
    auto shoulder = box(160, 100, 20, 20, BodyType::static_);
    auto arm = box(160, 130, 10, 40);
    eng::Joint* joint = physics().newPivotJoint(*shoulder, *arm, 160, 110);
    joint->setRotationLimits(10, -10);  // reversed limits are taken in order
    EXPECT_NEAR(joint->getRotationLimits().first, -10, 1e-4);
    arm->body()->applyForce(300, 0, arm->x, arm->y + 20);
    engine->runFrames(30);
    EXPECT_GT(std::abs(joint->jointAngle()), 20);
}

TEST_F(PhysicsTest, RopeLetsTheBodyFallToItsLengthButNoFurther) {
    auto witch = box(160, 100, 10, 10, BodyType::static_);
    auto hero = box(160, 130, 20, 20);  // 30 below: the rope starts slack
    eng::Joint* rope = physics().newRopeJoint(*witch, *hero, 0, 0, 0, 0, 60);
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->isRope());
    EXPECT_NEAR(rope->maxLength(), 60, 1e-3);

    double longest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 90) hero->body()->setLinearVelocity(300, -100);  // swing it hard
        engine->runFrames(1);
        longest = std::max(longest, distance(*witch, *hero));
    }
    EXPECT_GT(longest, 58);  // not a rigid rod at the starting 30
    EXPECT_LT(longest, 61.5);
    EXPECT_NEAR(rope->currentLength(), distance(*witch, *hero), 0.01);
}

TEST_F(PhysicsTest, RopeAnchorsAreOffsetsFromEachCentre) {
    auto witch = box(160, 100, 40, 10, BodyType::static_);
    auto hero = box(180, 160, 20, 20);
    physics().newRopeJoint(*witch, *hero, 20, 0, 0, -10, 40);
    engine->runFrames(120);
    // Hanging still: straight below the witch's right end, 40 down to the hero's top edge.
    EXPECT_NEAR(hero->x, 180, 0.5);
    EXPECT_NEAR(hero->y, 100 + 40 + 10, 1.0);
}

TEST_F(PhysicsTest, JointsCannotBeMadeWithoutTwoLiveBodies) {
    auto a = box(100, 100, 10, 10);
    auto b = box(150, 100, 10, 10);
    auto bare = eng::newRect(*layer, 200, 100, 10, 10);
    EXPECT_EQ(physics().newPivotJoint(*a, *bare, 120, 100), nullptr);
    EXPECT_EQ(physics().newPivotJoint(*a, *a, 100, 100), nullptr);
    EXPECT_EQ(physics().newRopeJoint(*a, *b, 0, 0, 0, 0, 0), nullptr);
    b->removeSelf();
    EXPECT_EQ(physics().newRopeJoint(*a, *b, 0, 0, 0, 0, 50), nullptr);
    EXPECT_EQ(physics().jointCount(), 0);
}

TEST_F(PhysicsTest, RemovingAJointReleasesTheBodyAndIsHarmlessTwice) {
    auto witch = box(160, 100, 10, 10, BodyType::static_);
    auto hero = box(160, 130, 20, 20);
    eng::Joint* rope = physics().newRopeJoint(*witch, *hero, 0, 0, 0, 0, 40);
    engine->runFrames(60);
    EXPECT_LT(distance(*witch, *hero), 41);
    rope->removeSelf();
    rope->removeSelf();
    EXPECT_TRUE(rope->isRemoved());
    engine->runFrames(30);
    EXPECT_GT(distance(*witch, *hero), 60);
    EXPECT_EQ(physics().jointCount(), 0);
}

}  // namespace
