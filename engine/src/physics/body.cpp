// Body operations in content units; Box2D sees metres and radians.
#include "eng/log.hpp"
#include "physics/internal.hpp"

namespace eng {
using namespace physics_detail;

// Forwards calls on a display object's body to the Box2D body behind it, scaling positions and
// speeds on the way in and out. The Box2D pointer is not set here: Physics::addBody fills it in
// after construction. Once the body is marked dead, setters do nothing and getters answer zero or
// false, although the Box2D body may live on until Physics destroys it.
Body::Body(Physics& physics, DisplayObject& object, BodyType type, std::uint64_t id)
    : physics_(physics), object_(&object), objectRef_(object.weak_from_this()), type_(type), id_(id) {
    // An object not held by a shared_ptr gives an empty weak reference, which also reads as
    // expired. Noting that now keeps such an object from later being taken for a destroyed one.
    tracksOwner_ = !objectRef_.expired();
}

void Body::applyForce(double fx, double fy, double px, double py) {
    if (dead_) return;
    // Only the point is converted, from content units in world space; the force goes through
    // unscaled. The final true wakes a sleeping body.
    body_->ApplyForce(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), toMetres(px, py), true);
}

void Body::applyForceToCenter(double fx, double fy) {
    if (dead_) return;
    body_->ApplyForceToCenter(b2Vec2(static_cast<float>(fx), static_cast<float>(fy)), true);
}

void Body::applyLinearImpulse(double ix, double iy, double px, double py) {
    if (dead_) return;
    body_->ApplyLinearImpulse(b2Vec2(static_cast<float>(ix), static_cast<float>(iy)), toMetres(px, py), true);
}

void Body::setLinearVelocity(double vx, double vy) {
    if (dead_) return;
    body_->SetLinearVelocity(toMetres(vx, vy));
}

std::pair<double, double> Body::getLinearVelocity() const {
    if (dead_) return {0, 0};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {toUnits(v.x), toUnits(v.y)};
}

void Body::setAngularVelocity(double degPerSec) {
    if (!dead_) body_->SetAngularVelocity(toRadians(degPerSec));
}

double Body::getAngularVelocity() const { return dead_ ? 0 : toDegrees(body_->GetAngularVelocity()); }
bool Body::isAwake() const { return !dead_ && body_->IsAwake(); }

void Body::setAwake(bool awake) {
    if (!dead_) body_->SetAwake(awake);
}

bool Body::isSleepingAllowed() const { return !dead_ && body_->IsSleepingAllowed(); }

void Body::setSleepingAllowed(bool allowed) {
    if (!dead_) body_->SetSleepingAllowed(allowed);
}

void Body::setFixedRotation(bool fixed) {
    if (!dead_) body_->SetFixedRotation(fixed);
}

double Body::mass() const { return dead_ ? 0 : body_->GetMass(); }

void Body::setBodyType(BodyType type) {
    if (dead_) return;
    if (physics_.world_->IsLocked()) {
        logLine("physics", "body type not changed: the world is stepping");
        return;
    }
    // Physics::writeBack skips static bodies by this field, so it must change together with
    // Box2D's type, and only once the locked case has been ruled out.
    type_ = type;
    body_->SetType(type == BodyType::static_ ? b2_staticBody : type == BodyType::kinematic ? b2_kinematicBody : b2_dynamicBody);
}

void Body::removeSelf() { physics_.markBodyDead(*this); }

}  // namespace eng
