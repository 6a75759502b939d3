#pragma once
// A fresh headless engine with one untransformed layer for bodies, and shorthands for boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/physics.hpp"
#include "support/headless.hpp"

namespace physics_test {

/// An outline listed clockwise on screen, centred on the object's (x, y).
inline eng::FixtureDef boxFixture(double w, double h, eng::Filter filter = {}) {
    eng::FixtureDef def;
    def.shape = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    def.filter = filter;
    return def;
}

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : engine(&harness.engine()), layer(eng::newGroup(engine->root())) {}

    eng::Physics& physics() { return engine->physics(); }

    /// A w x h rectangle at (x, y) with a body of one box fixture.
    std::shared_ptr<eng::Rect> box(eng::Group& parent, double x, double y, double w, double h,
                                   eng::BodyType type = eng::BodyType::dynamic, eng::Filter filter = {}) {
        auto rect = eng::newRect(parent, x, y, w, h);
        EXPECT_NE(physics().addBody(*rect, type, {boxFixture(w, h, filter)}), nullptr);
        return rect;
    }
    std::shared_ptr<eng::Rect> box(double x, double y, double w, double h, eng::BodyType type = eng::BodyType::dynamic,
                                   eng::Filter filter = {}) {
        return box(*layer, x, y, w, h, type, filter);
    }

    testsupport::Headless harness;
    eng::Engine* engine;
    std::shared_ptr<eng::Group> layer;
};

inline double distance(const eng::DisplayObject& a, const eng::DisplayObject& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace physics_test
