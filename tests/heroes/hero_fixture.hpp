#pragma once
// A fresh headless engine with a layer for the hero, and readers for the ragdoll's bodies.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>

#include "app/component/block/hero_builder.hpp"
#include "app/component/block/heroes.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/physics.hpp"
#include "support/headless.hpp"

namespace herotest {

namespace block = app::component::block;
using block::hero_builder::Ragdoll;
using block::hero_builder::Role;

inline constexpr Role kAllRoles[] = {Role::torso, Role::head,    Role::leftArm, Role::rightArm,
                                     Role::leftLeg, Role::rightLeg, Role::tail};

class HeroTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = &headless.engine();
        layer = eng::newGroup(engine->root());
    }

    /// The hero of charId, its torso moved to (x, y) as the play places it.
    std::shared_ptr<Ragdoll> makeHero(int charId, bool isHard, double x = 160, double y = 180) {
        auto hero = std::dynamic_pointer_cast<Ragdoll>(block::createHero(*layer, charId, isHard));
        if (hero) hero->setPos(x, y);
        return hero;
    }

    /// A static slab whose top edge lies at y.
    std::shared_ptr<eng::Rect> makeFloor(double top) {
        auto floor = eng::newRect(*layer, 160, top + 20, 400, 40);
        floor->setFillColor(0.55, 0.75, 0.5);
        engine->physics().addBody(*floor, eng::BodyType::static_, {});
        return floor;
    }

    /// Queues a tap (a touch that begins and ends on the spot) for the next frame.
    void tap(double x, double y) {
        engine->input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine->input().injectTouch(eng::TouchPhase::ended, 0, x, y);
    }

    // Twice the phone's size, so that pictures of the small figures show their joints.
    testsupport::Headless headless{[](eng::EngineConfig& c) { c.pixelWidth = 640, c.pixelHeight = 960; }};
    eng::Engine* engine = nullptr;
    std::shared_ptr<eng::Group> layer;
};

inline b2Body* raw(const eng::DisplayObject* part) { return part && part->body() ? part->body()->raw() : nullptr; }

/// Linear momentum of all the hero's bodies, kg·m/s, y down.
inline b2Vec2 momentum(const Ragdoll& hero) {
    b2Vec2 sum(0, 0);
    for (const auto& p : hero.parts())
        if (b2Body* b = raw(p.get())) sum += b->GetMass() * b->GetLinearVelocity();
    return sum;
}

/// Distance between the two anchors of a pivot, content units: how far the joint has come apart.
inline double pivotGap(const eng::Joint& pivot) {
    const b2Joint* j = pivot.raw();
    return j ? (j->GetAnchorA() - j->GetAnchorB()).Length() * eng::Physics::unitsPerMetre : INFINITY;
}

}  // namespace herotest
