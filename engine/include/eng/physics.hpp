#pragma once
// Rigid bodies on Box2D. The world works in content units: 30 units to the metre, y down, so screen
// coordinates go into Box2D divided by 30 and a clockwise rotation on screen is a positive angle.
// Bodies and joints are destroyed only between steps; callbacks never see a half-torn world.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "eng/object.hpp"

class b2World;
class b2Body;
class b2Joint;

namespace eng {

class Engine;
class Physics;

/// `static` is a keyword, hence the underscore.
enum class BodyType { dynamic, static_, kinematic };

/// Which fixtures may touch: A and B collide when (A.mask & B.category) and (B.mask & A.category),
/// unless they share a non-zero group (positive: always collide, negative: never).
struct Filter {
    std::uint16_t categoryBits = 1;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

/// One piece of a body, in the form the game's shape sets use.
struct FixtureDef {
    double density = 1;
    double friction = 0.3;
    double bounce = 0;
    Filter filter;
    /// A convex polygon of 3 to 8 points, content units, relative to the object's (x, y), listed
    /// clockwise on screen. Ignored when radius > 0.
    std::vector<std::pair<double, double>> shape;
    double radius = 0;  ///< > 0: a circle of this radius around the object's (x, y)
    std::string pe_fixture_id;
    bool isSensor = false;
};

/// When a collision is reported: as two objects start touching, and as they part.
enum class CollisionPhase { began, ended };

/// What a collision listener receives: once for each of the two objects, `self` being the listener's.
struct CollisionEvent {
    CollisionPhase phase = CollisionPhase::began;
    DisplayObject* self = nullptr;
    DisplayObject* other = nullptr;
    WeakObject otherRef;
};

/// A body attached to one display object. Owned by Physics; the object's body() is cleared when the
/// body goes, so reach it through the object rather than keeping the pointer.
class Body {
public:
    /// Pushes at a point (content units). A force of 1 is 1 N on a body whose metre is 30 units,
    /// so (0, -400) on a torso of a few dozen units gives a small hop.
    void applyForce(double fx, double fy, double px, double py);
    /// Pushes at the centre of mass.
    void applyForceToCenter(double fx, double fy);
    /// An instant change of momentum at a point (N·s, content units for the point).
    void applyLinearImpulse(double ix, double iy, double px, double py);
    /// Velocity in content units per second.
    void setLinearVelocity(double vx, double vy);
    std::pair<double, double> getLinearVelocity() const;
    /// Angular velocity in degrees per second, clockwise on screen.
    void setAngularVelocity(double degPerSec);
    double getAngularVelocity() const;
    bool isAwake() const;
    void setAwake(bool awake);
    bool isSleepingAllowed() const;
    void setSleepingAllowed(bool allowed);
    /// Fixed rotation bodies never turn.
    void setFixedRotation(bool fixed);
    double mass() const;  ///< kilograms
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    /// Ends the body (and its joints) at the next safe point; the object stays. Harmless twice.
    void removeSelf();
    bool isRemoved() const { return dead_; }
    DisplayObject* object() const { return object_; }
    /// Box2D's body, for benchmarks and tools; nullptr once removed.
    b2Body* raw() const { return dead_ ? nullptr : body_; }

private:
    friend class Physics;
    Body(Physics& physics, DisplayObject& object, BodyType type, std::uint64_t id);
    Physics& physics_;
    DisplayObject* object_;
    WeakObject objectRef_;
    bool tracksOwner_ = false;  ///< false when the object was not held by a shared_ptr
    BodyType type_;
    std::uint64_t id_;
    b2Body* body_ = nullptr;
    bool dead_ = false;
    bool asleepBeforeStep_ = false;  ///< asleep and not teleported when the step began
    double writtenX_ = 0, writtenY_ = 0, writtenRotation_ = 0;  ///< the object as last synced
    float seenPosition_[2] = {0, 0}, seenAngle_ = 0;              ///< the body as last synced
};

/// A joint between two bodies. The handle stays valid for the life of the Physics, so a joint whose
/// objects were removed can still be asked isRemoved() or removed again.
class Joint {
public:
    /// Limits of a pivot in degrees, clockwise on screen, relative to the pose at creation.
    void setRotationLimits(double lowerDeg, double upperDeg);
    std::pair<double, double> getRotationLimits() const;
    void setLimitEnabled(bool enabled);
    bool isLimitEnabled() const;
    /// Angle of b relative to a since creation (pivots), degrees clockwise on screen.
    double jointAngle() const;
    /// Distance between the two anchors (ropes), content units.
    double currentLength() const;
    double maxLength() const;  ///< ropes, content units
    /// Ends the joint at the next safe point. Harmless twice or after its bodies went.
    void removeSelf();
    bool isRemoved() const { return dead_; }
    bool isRope() const { return rope_; }
    b2Joint* raw() const { return dead_ ? nullptr : joint_; }

private:
    friend class Physics;
    Joint(Physics& physics, b2Joint* joint, bool rope) : physics_(physics), joint_(joint), rope_(rope) {}
    Physics& physics_;
    b2Joint* joint_;
    bool rope_;
    bool dead_ = false;
};

class Physics {
public:
    static constexpr double unitsPerMetre = 30;

    explicit Physics(Engine& engine);
    /// Without an engine: for tools and tests that drive the world directly.
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Gravity in m/s², y down. Default (0, 9.8).
    void setGravity(double gx, double gy);
    std::pair<double, double> getGravity() const;
    /// Solver iterations per step. Default 8 and 3.
    void setIterations(int velocity, int position);
    void start();  ///< resumes stepping
    void pause();  ///< step() then does nothing (bodies keep their state)
    /// Begins again with a Box2D world of its own (same gravity) once every body has gone, so that
    /// what follows does not depend on the contact order and broad-phase history that bodies long
    /// gone left behind: the same play runs the same whatever ran before it. Returns false, and
    /// changes nothing, while any body lives.
    bool startAfresh();
    /// Moves Box2D's origin so that every body lies dy content units higher (y smaller), as a scroll
    /// that is about to move every object up by dy will have it: the objects that then move by dy are
    /// found where their bodies already are, and only the few that stay (a static anchor) are moved
    /// back. Cheaper than moving each body, and Box2D keeps its contacts as they were.
    void shiftUp(double dy);
    bool isPaused() const { return paused_; }

    /// Gives obj a body at its (x, y, rotation) in its parent's coordinates (every body of the world
    /// must live in groups that are not transformed relative to each other). Returns nullptr, with a
    /// log line, when obj is removed, already has a body, or no fixture is valid; invalid fixtures are
    /// skipped with a log line.
    Body* addBody(DisplayObject& obj, BodyType type, const std::vector<FixtureDef>& fixtures);

    /// A pivot at a world anchor (content units). nullptr when either object has no live body.
    Joint* newPivotJoint(DisplayObject& a, DisplayObject& b, double anchorX, double anchorY);
    /// A rope between anchors given as offsets from each object's centre in the object's own frame
    /// (content units):
    /// the distance may shrink to 0 but never exceed maxLength. nullptr when it cannot be made.
    Joint* newRopeJoint(DisplayObject& a, DisplayObject& b, double ax, double ay, double bx, double by,
                        double maxLength);

    /// One step of 1/60 s unless paused: follows objects the game moved, steps, writes every body's
    /// position and angle back into its object. Destroys what was removed since the last step first.
    void step();
    /// Hands the collisions gathered in the last step to the objects' listeners. Events naming a
    /// body or object that went since are dropped.
    void deliverCollisions();
    /// Called for every removed display object: its body and joints go at the next safe point.
    void objectRemoved(DisplayObject& obj);

    /// Bodies alive (not removed).
    int bodyCount() const;
    int jointCount() const;
    /// Wall time of the last step in milliseconds (benchmarks only; never asserted on).
    double stepTimeMs() const { return stepTimeMs_; }
    b2World* world() { return world_.get(); }

private:
    friend class Body;
    friend class Joint;
    class ContactRecorder;
    class JointGoodbye;
    struct PendingContact {
        std::uint64_t a, b;
        bool began;
    };

    bool attachFixture(b2Body* raw, const FixtureDef& def);
    bool attachBox(b2Body* raw, const DisplayObject& obj);
    Body* liveBody(DisplayObject& obj) const;
    bool ownerGone(const Body& body) const;
    bool ownerGoneForGood(const Body& body) const;
    Joint* adoptJoint(b2Joint* raw, bool rope);
    bool jointBodies(DisplayObject& a, DisplayObject& b, const char* kind, Body*& ba, Body*& bb);
    void followObject(Body& body);
    void writeBack(Body& body);
    void remember(Body& body);
    void destroyRemoved();
    void markBodyDead(Body& body);
    void markJointDead(Joint& joint);
    void jointDestroyed(b2Joint* joint);
    void record(b2Body* a, b2Body* b, bool began);
    void deliverTo(Body& self, Body& other, bool began);
    Body* find(std::uint64_t id) const;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> contacts_;
    std::unique_ptr<JointGoodbye> goodbye_;
    int velocityIterations_ = 8, positionIterations_ = 3;
    bool paused_ = false;
    double stepTimeMs_ = 0;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Body>> bodies_;  // by id: creation order, so runs repeat
    bool bodiesToDestroy_ = false;  // some body is marked dead: the next safe point destroys it
    std::deque<std::unique_ptr<Joint>> joints_;
    std::vector<Joint*> jointsToDestroy_;
    std::vector<PendingContact> pending_;
};

}  // namespace eng
