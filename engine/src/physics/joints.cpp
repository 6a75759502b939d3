// Pivots (revolute joints) and ropes (distance joints that may shorten but not stretch).
#include <algorithm>
#include <cmath>
#include <string>

#include "eng/log.hpp"
#include "physics/internal.hpp"

namespace eng {
using namespace physics_detail;

namespace {
b2RevoluteJoint* asPivot(b2Joint* j) { return j && j->GetType() == e_revoluteJoint ? static_cast<b2RevoluteJoint*>(j) : nullptr; }
b2DistanceJoint* asRope(b2Joint* j) { return j && j->GetType() == e_distanceJoint ? static_cast<b2DistanceJoint*>(j) : nullptr; }
}  // namespace

Joint* Physics::adoptJoint(b2Joint* raw, bool rope) {
    joints_.push_back(std::unique_ptr<Joint>(new Joint(*this, raw, rope)));
    raw->GetUserData().pointer = reinterpret_cast<uintptr_t>(joints_.back().get());
    return joints_.back().get();
}

bool Physics::jointBodies(DisplayObject& a, DisplayObject& b, const char* kind, Body*& ba, Body*& bb) {
    ba = a.isRemoved() ? nullptr : liveBody(a);
    bb = b.isRemoved() ? nullptr : liveBody(b);
    if (!ba || !bb || ba == bb) {
        logLine("physics", std::string("no ") + kind + " joint: both objects need a live body of their own");
        return false;
    }
    // The game may have placed the objects since the last step; join them where they are now.
    followObject(*ba);
    followObject(*bb);
    return true;
}

Joint* Physics::newPivotJoint(DisplayObject& a, DisplayObject& b, double anchorX, double anchorY) {
    Body *ba, *bb;
    if (world_->IsLocked() || !jointBodies(a, b, "pivot", ba, bb)) return nullptr;
    b2RevoluteJointDef def;
    def.Initialize(ba->body_, bb->body_, toMetres(anchorX, anchorY));
    return adoptJoint(world_->CreateJoint(&def), false);
}

Joint* Physics::newRopeJoint(DisplayObject& a, DisplayObject& b, double ax, double ay, double bx, double by, double maxLength) {
    Body *ba, *bb;
    if (maxLength <= 0) {
        logLine("physics", "no rope joint: its length must be positive");
        return nullptr;
    }
    if (world_->IsLocked() || !jointBodies(a, b, "rope", ba, bb)) return nullptr;
    b2DistanceJointDef def;
    def.Initialize(ba->body_, bb->body_, ba->body_->GetWorldPoint(toMetres(ax, ay)), bb->body_->GetWorldPoint(toMetres(bx, by)));
    // Initialize makes a rigid rod (min = max = current length); a rope only forbids stretching.
    def.minLength = 0;
    def.maxLength = toMetres(maxLength);
    def.length = std::min(def.length, def.maxLength);
    def.stiffness = 0;
    def.damping = 0;
    return adoptJoint(world_->CreateJoint(&def), true);
}

void Joint::setRotationLimits(double lowerDeg, double upperDeg) {
    auto* pivot = asPivot(raw());
    if (!pivot) return;
    if (lowerDeg > upperDeg) std::swap(lowerDeg, upperDeg);
    float lower = toRadians(lowerDeg), upper = toRadians(upperDeg);
    // Box2D's position pass holds a range narrower than two angular slops at its lower end, while
    // its velocity pass lets the limb swing across the whole range: a limb pushed towards its upper
    // end is then put back every step and keeps the speed it gathered, and its contacts drag whatever
    // it touches. Such a range is widened about its middle to the narrowest one Box2D holds apart;
    // equal limits stay a lock.
    const float narrowest = 2.0f * b2_angularSlop;
    if (upper > lower && upper - lower < narrowest) {
        const float middle = 0.5f * (lower + upper);
        lower = middle - 0.5f * narrowest;
        upper = middle + 0.5f * narrowest;
        while (upper - lower < narrowest) upper = std::nextafter(upper, 1.0f);
    }
    pivot->SetLimits(lower, upper);
}

std::pair<double, double> Joint::getRotationLimits() const {
    auto* pivot = asPivot(raw());
    if (!pivot) return {0, 0};
    return {toDegrees(pivot->GetLowerLimit()), toDegrees(pivot->GetUpperLimit())};
}

void Joint::setLimitEnabled(bool enabled) {
    if (auto* pivot = asPivot(raw())) pivot->EnableLimit(enabled);
}

bool Joint::isLimitEnabled() const {
    auto* pivot = asPivot(raw());
    return pivot && pivot->IsLimitEnabled();
}

double Joint::jointAngle() const {
    auto* pivot = asPivot(raw());
    return pivot ? toDegrees(pivot->GetJointAngle()) : 0;
}

double Joint::currentLength() const {
    auto* rope = asRope(raw());
    return rope ? toUnits(rope->GetCurrentLength()) : 0;
}

double Joint::maxLength() const {
    auto* rope = asRope(raw());
    return rope ? toUnits(rope->GetMaxLength()) : 0;
}

void Joint::removeSelf() { physics_.markJointDead(*this); }

}  // namespace eng
