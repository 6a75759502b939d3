// The world: placing bodies, stepping, following the display objects both ways, and tearing down
// only between steps.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "eng/log.hpp"
#include "physics/listeners.hpp"

namespace eng {
using namespace physics_detail;

// Owns the Box2D world and keeps it in step with the display objects. A step first destroys what
// was marked dead, then copies moves made by the game into the bodies, advances the world, and
// copies the results back to the objects. Each body remembers the object's values and Box2D's
// floats from the last exchange, and differences from these tell who moved what. Removal only sets
// marks; destroyRemoved does the freeing, and leaves it for a later call while the world is
// locked.
Physics::Physics(Engine&) : Physics() {}

Physics::Physics()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))),
      contacts_(std::make_unique<ContactRecorder>(*this)),
      goodbye_(std::make_unique<JointGoodbye>(*this)) {
    world_->SetContactListener(contacts_.get());
    world_->SetDestructionListener(goodbye_.get());
}

Physics::~Physics() {
    for (auto& [id, body] : bodies_) {
        // An object that outlives this Physics must not keep a pointer to a freed body. One whose
        // tracked reference has expired is gone, so its pointer is not followed.
        if (!body->tracksOwner_ || !body->objectRef_.expired())
            if (body->object_->body() == body.get()) body->object_->setBody(nullptr);
    }
    // The world frees everything at once without callbacks into wrappers that are about to go.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_.reset();
}

void Physics::setGravity(double gx, double gy) {
    world_->SetGravity(b2Vec2(static_cast<float>(gx), static_cast<float>(gy)));
}

std::pair<double, double> Physics::getGravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics::setIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void Physics::start() { paused_ = false; }

bool Physics::startAfresh() {
    if (world_->IsLocked()) return false;
    for (auto& [id, body] : bodies_)
        if (ownerGone(*body)) markBodyDead(*body);
    destroyRemoved();
    // A surviving body wrapper still points into the old world, so the world can be replaced only
    // when none is left.
    if (!bodies_.empty()) return false;
    const b2Vec2 gravity = world_->GetGravity();
    // Assigning the new world destroys the old one, so its listeners are detached first.
    world_->SetContactListener(nullptr);
    world_->SetDestructionListener(nullptr);
    world_ = std::make_unique<b2World>(gravity);
    world_->SetContactListener(contacts_.get());
    world_->SetDestructionListener(goodbye_.get());
    pending_.clear();
    return true;
}
void Physics::pause() { paused_ = true; }

void Physics::shiftUp(double dy) {
    if (dy == 0 || world_->IsLocked()) return;
    world_->ShiftOrigin(b2Vec2(0.0f, toMetres(dy)));
    for (auto& [id, body] : bodies_) {
        if (body->dead_) continue;
        // The record moves with the origin but the object does not: with 300 written and dy 100 it
        // becomes 200, and an object not at 200 by the next step counts as moved by the game.
        body->writtenY_ -= dy;
        // Read back so that the shift itself is not taken for movement in writeBack.
        body->seenPosition_[1] = body->body_->GetPosition().y;
    }
}

int Physics::bodyCount() const {
    int n = 0;
    for (const auto& [id, body] : bodies_) n += body->dead_ ? 0 : 1;
    return n;
}

int Physics::jointCount() const {
    int n = 0;
    for (const auto& joint : joints_) n += joint->dead_ ? 0 : 1;
    return n;
}

Body* Physics::addBody(DisplayObject& obj, BodyType type, const std::vector<FixtureDef>& fixtures) {
    const std::string who = obj.name.empty() ? "an object" : "'" + obj.name + "'";
    if (obj.isRemoved()) {
        logLine("physics", "no body for " + who + ": it was removed");
        return nullptr;
    }
    if (liveBody(obj)) {
        logLine("physics", "no second body for " + who + ": it has one");
        return nullptr;
    }
    b2BodyDef bd;
    bd.type = type == BodyType::static_ ? b2_staticBody : type == BodyType::kinematic ? b2_kinematicBody : b2_dynamicBody;
    bd.position = toMetres(obj.x, obj.y);
    bd.angle = toRadians(obj.rotation);
    b2Body* raw = world_->CreateBody(&bd);

    int made = 0;
    // Bad records are skipped and one good fixture is enough. The box below is used only for an
    // empty list, not when all records fail.
    for (const FixtureDef& def : fixtures) made += attachFixture(raw, def) ? 1 : 0;
    if (fixtures.empty()) made += attachBox(raw, obj) ? 1 : 0;
    if (made == 0) {
        world_->DestroyBody(raw);
        logLine("physics", "no body for " + who + ": none of its fixtures can be built");
        return nullptr;
    }

    const std::uint64_t id = nextId_++;
    auto body = std::unique_ptr<Body>(new Body(*this, obj, type, id));
    body->body_ = raw;
    // Without this starting record the first step would take the object for moved.
    remember(*body);
    // Contacts find the wrapper through this pointer. It stays valid when the unique_ptr moves
    // into bodies_, because the Body itself does not move.
    raw->GetUserData().pointer = reinterpret_cast<uintptr_t>(body.get());
    Body* result = body.get();
    bodies_.emplace(id, std::move(body));
    obj.setBody(result);
    return result;
}

bool Physics::attachFixture(b2Body* raw, const FixtureDef& def) {
    // A positive radius wins over any outline; zero means the outline is used.
    if (def.radius > 0) {
        b2CircleShape circle;
        circle.m_radius = toMetres(def.radius);
        b2FixtureDef fd = fixtureDefOf(def, &circle);
        raw->CreateFixture(&fd);
        return true;
    }
    if (def.radius < 0) {
        logLine("physics", "fixture skipped: negative radius");
        return false;
    }
    auto poly = polygonOf(def);
    if (!poly) return false;
    b2FixtureDef fd = fixtureDefOf(def, &*poly);
    raw->CreateFixture(&fd);
    return true;
}

// Without fixture records the body is the object's own box, as drawn.
bool Physics::attachBox(b2Body* raw, const DisplayObject& obj) {
    // Mirrored objects have a negative scale, hence abs: width 100 at xScale -0.5 gives 50, with
    // corners at -25 and 25 about the body's origin.
    const double w = obj.width() * std::abs(obj.xScale), h = obj.height() * std::abs(obj.yScale);
    if (w <= 0 || h <= 0) return false;
    FixtureDef def;
    def.shape = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    return attachFixture(raw, def);
}

Body* Physics::liveBody(DisplayObject& obj) const {
    Body* body = obj.body();
    // A body belonging to another Physics counts as none here.
    if (!body || body->dead_ || &body->physics_ != this) return nullptr;
    return body;
}

Body* Physics::find(std::uint64_t id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() || it->second->dead_ ? nullptr : it->second.get();
}

void Physics::step() {
    // Runs before the pause check, so removals take effect while paused too.
    destroyRemoved();
    if (paused_) return;
    // A body whose owner is gone is only marked here, not erased, so the loop over bodies_ stays
    // valid.
    for (auto& [id, body] : bodies_) followObject(*body);
    destroyRemoved();  // following may have found objects that went without telling us
    const auto t0 = std::chrono::steady_clock::now();
    world_->Step(static_cast<float>(kStep), velocityIterations_, positionIterations_);
    stepTimeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    for (auto& [id, body] : bodies_) writeBack(*body);
}

bool Physics::ownerGone(const Body& body) const {
    // Checked first because object_ may not be followed once the tracked reference has expired.
    if (body.tracksOwner_ && body.objectRef_.expired()) return true;
    return body.object_->isRemoved();
}

// The game moved the object (code or transition) since the last write-back: the body jumps there
// and keeps its velocity.
void Physics::followObject(Body& body) {
    if (body.dead_) return;
    if (ownerGone(body)) {
        markBodyDead(body);
        return;
    }
    const DisplayObject& obj = *body.object_;
    body.asleepBeforeStep_ = !body.body_->IsAwake();
    // Exact comparison works because the written values are plain copies of the object's own, not
    // conversions from Box2D's floats.
    if (obj.x == body.writtenX_ && obj.y == body.writtenY_ && obj.rotation == body.writtenRotation_) return;
    body.asleepBeforeStep_ = false;
    body.body_->SetTransform(toMetres(obj.x, obj.y), toRadians(obj.rotation));
    body.body_->SetAwake(true);
    // What rested on it must notice, or a sleeping crate would hang where the ground was.
    for (b2ContactEdge* e = body.body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    // Takes the new place as the reference, so writeBack sees only what the step itself moves.
    remember(body);
}

// The object keeps its exact value on an axis the body did not move along: Box2D holds floats.
void Physics::remember(Body& body) {
    const DisplayObject& obj = *body.object_;
    body.writtenX_ = obj.x, body.writtenY_ = obj.y, body.writtenRotation_ = obj.rotation;
    body.seenPosition_[0] = body.body_->GetPosition().x;
    body.seenPosition_[1] = body.body_->GetPosition().y;
    body.seenAngle_ = body.body_->GetAngle();
}

void Physics::writeBack(Body& body) {
    if (body.dead_ || body.type_ == BodyType::static_) return;
    // Asleep before and after: the step did not move it (one that moved and then fell asleep in
    // the same step was awake before it).
    if (body.asleepBeforeStep_ && !body.body_->IsAwake()) return;
    const b2Vec2 p = body.body_->GetPosition();
    const float angle = body.body_->GetAngle();
    DisplayObject& obj = *body.object_;
    if (p.x != body.seenPosition_[0]) obj.x = toUnits(p.x);
    if (p.y != body.seenPosition_[1]) obj.y = toUnits(p.y);
    if (angle != body.seenAngle_) obj.rotation = toDegrees(angle);
    remember(body);
}

void Physics::objectRemoved(DisplayObject& obj) {
    if (Body* body = liveBody(obj)) markBodyDead(*body);
}

// The body stops counting at once; Box2D lets go of it at the next safe point.
void Physics::markBodyDead(Body& body) {
    if (body.dead_) return;
    body.dead_ = true;
    bodiesToDestroy_ = true;
    // A removed object that still exists must lose its pointer too, so this asks whether it is
    // gone for good rather than merely removed.
    if (!ownerGoneForGood(body) && body.object_->body() == &body) body.object_->setBody(nullptr);
    // Box2D will destroy these joints with the body, so their handles go dead now and jointCount
    // is right at once.
    for (b2JointEdge* e = body.body_->GetJointList(); e; e = e->next) {
        auto* joint = reinterpret_cast<Joint*>(e->joint->GetUserData().pointer);
        if (joint) joint->dead_ = true;
    }
}

bool Physics::ownerGoneForGood(const Body& body) const {
    return body.tracksOwner_ && body.objectRef_.expired();
}

void Physics::markJointDead(Joint& joint) {
    if (joint.dead_) return;
    joint.dead_ = true;
    jointsToDestroy_.push_back(&joint);
}

void Physics::jointDestroyed(b2Joint* raw) {
    if (auto* joint = reinterpret_cast<Joint*>(raw->GetUserData().pointer)) {
        joint->joint_ = nullptr;
        joint->dead_ = true;
    }
}

void Physics::destroyRemoved() {
    if (world_->IsLocked()) return;
    // Joints go before bodies, since destroying a body would free its joints first. DestroyJoint
    // does not call SayGoodbye, so the handle is cleared by hand.
    for (Joint* joint : jointsToDestroy_) {
        if (joint->joint_) world_->DestroyJoint(joint->joint_);
        joint->joint_ = nullptr;
    }
    jointsToDestroy_.clear();
    if (!bodiesToDestroy_) return;
    bodiesToDestroy_ = false;
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (!it->second->dead_) {
            ++it;
            continue;
        }
        // Ending contacts reach record() from inside this call and read the wrapper's dead_, so
        // the wrapper is erased only afterwards.
        world_->DestroyBody(it->second->body_);  // its joints say goodbye through JointGoodbye
        it = bodies_.erase(it);
    }
}

}  // namespace eng
