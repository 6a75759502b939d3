#pragma once
// Box2D callbacks. They only take notes: nothing is created, destroyed or delivered inside them.
#include "physics/internal.hpp"

namespace eng {

class Physics::ContactRecorder : public b2ContactListener {
public:
    explicit ContactRecorder(Physics& physics) : physics_(physics) {}
    void BeginContact(b2Contact* contact) override { note(contact, true); }
    void EndContact(b2Contact* contact) override { note(contact, false); }

private:
    void note(b2Contact* contact, bool began) {
        physics_.record(contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody(), began);
    }
    Physics& physics_;
};

/// Box2D destroys a body's joints with it; their handles learn it here.
class Physics::JointGoodbye : public b2DestructionListener {
public:
    explicit JointGoodbye(Physics& physics) : physics_(physics) {}
    void SayGoodbye(b2Joint* joint) override { physics_.jointDestroyed(joint); }
    void SayGoodbye(b2Fixture*) override {}

private:
    Physics& physics_;
};

}  // namespace eng
