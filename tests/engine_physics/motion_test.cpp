// Bodies move by the world's scale (30 units to the metre, 9.8 m/s² down) and follow their objects.
#include "physics_world.hpp"

namespace {
using namespace physics_test;
using eng::BodyType;

struct FallCase {
    const char* name;
    BodyType type;
    bool circle;
    double expectedDrop;  // after one second
};

class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, DropsByTheWorldScaleInOneSecond) {
    const FallCase& c = GetParam();
    auto obj = eng::newRect(*layer, 100, 50, 20, 20);
    eng::FixtureDef def = boxFixture(20, 20);
    if (c.circle) def.radius = 10;
    ASSERT_NE(physics().addBody(*obj, c.type, {def}), nullptr);
    engine->runFrames(60);
    // 0.5 * 9.8 * 30 = 147 units; Box2D's integrator lands a little past it.
    EXPECT_NEAR(obj->y - 50, c.expectedDrop, 4.0) << c.name;
    EXPECT_DOUBLE_EQ(obj->x, 100) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Bodies, FallTest,
                         ::testing::Values(FallCase{"dynamicBox", BodyType::dynamic, false, 147},
                                           FallCase{"dynamicCircle", BodyType::dynamic, true, 147},
                                           FallCase{"static", BodyType::static_, false, 0},
                                           FallCase{"kinematic", BodyType::kinematic, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, VelocityAndGravityAreInContentUnits) {
    auto obj = box(100, 50, 20, 20);
    engine->runFrames(60);
    EXPECT_NEAR(obj->body()->getLinearVelocity().second, 9.8 * 30, 1.0);

    physics().setGravity(0, 0);
    obj->body()->setLinearVelocity(60, 0);  // two metres a second
    const double x0 = obj->x;
    engine->runFrames(30);
    EXPECT_NEAR(obj->x - x0, 30, 0.5);
}

TEST_F(PhysicsTest, PauseHoldsEveryBodyAndStartResumes) {
    auto obj = box(100, 50, 20, 20);
    physics().pause();
    engine->runFrames(30);
    EXPECT_TRUE(physics().isPaused());
    EXPECT_DOUBLE_EQ(obj->y, 50);
    physics().start();
    engine->runFrames(30);
    EXPECT_GT(obj->y, 60);
}

TEST_F(PhysicsTest, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    auto obj = box(100, 50, 20, 20);
    engine->runFrames(30);
    const double vy = obj->body()->getLinearVelocity().second;
    obj->x = 250;
    obj->y = 10;
    obj->rotation = 30;
    engine->runFrames(1);
    EXPECT_DOUBLE_EQ(obj->x, 250);
    EXPECT_NEAR(obj->y, 10 + (vy + 9.8 * 30 / 60) / 60, 0.05);
    EXPECT_NEAR(obj->rotation, 30, 1e-3);
    EXPECT_NEAR(obj->body()->getLinearVelocity().second, vy + 9.8 * 30 / 60, 0.5);
}

TEST_F(PhysicsTest, StaticBodyFollowsTheGameMovingIt) {
    auto ground = box(160, 300, 300, 20, BodyType::static_);
    auto crate = box(160, 250, 20, 20);
    engine->runFrames(60);
    EXPECT_NEAR(crate->y, 280, 1.0);  // resting on the ground's top at 290
    ground->y = 400;                  // the stage scrolls: the ground goes down, the crate falls after it
    engine->runFrames(60);
    EXPECT_NEAR(crate->y, 380, 1.0);
}

TEST_F(PhysicsTest, ForceIsNewtonsOnBoxTwoDsMetre) {
    physics().setGravity(0, 0);
    auto torso = box(160, 240, 30, 40);
    eng::Body& body = *torso->body();
    const double massKg = (30.0 / 30) * (40.0 / 30) * 1.0;  // density 1 per square metre
    EXPECT_NEAR(body.mass(), massKg, 1e-3);
    body.applyForce(0, -400, torso->x, torso->y);
    engine->runFrames(1);
    // One frame of 400 N: dv = F / m * dt metres a second, times 30 units a metre.
    EXPECT_NEAR(body.getLinearVelocity().second, -400 / massKg / 60 * 30, 0.1);
    EXPECT_NEAR(body.getAngularVelocity(), 0, 1e-3);  // pushed through its centre: no spin
}

TEST_F(PhysicsTest, SleepingAndAwakeQueries) {
    auto ground = box(160, 300, 300, 20, BodyType::static_);
    auto crate = box(160, 280, 20, 20);
    eng::Body& body = *crate->body();
    EXPECT_TRUE(body.isSleepingAllowed());
    engine->runFrames(120);
    EXPECT_FALSE(body.isAwake());  // at rest long enough to sleep
    body.setAwake(true);
    EXPECT_TRUE(body.isAwake());
    body.setSleepingAllowed(false);
    engine->runFrames(120);
    EXPECT_TRUE(body.isAwake());
    EXPECT_EQ(body.bodyType(), BodyType::dynamic);
}

}  // namespace
