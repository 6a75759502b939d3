// Collisions are noted during the step and handed to listeners after it, by body id, so that a
// listener that removes objects never pulls the world out from under another event.
#include "eng/physics.hpp"
#include "physics/listeners.hpp"

namespace eng {

void Physics::record(b2Body* a, b2Body* b, bool began) {
    auto* bodyA = reinterpret_cast<Body*>(a->GetUserData().pointer);
    auto* bodyB = reinterpret_cast<Body*>(b->GetUserData().pointer);
    // Contacts that end because a removed body is being destroyed name nobody worth telling.
    if (!bodyA || !bodyB || bodyA->dead_ || bodyB->dead_) return;
    pending_.push_back({bodyA->id_, bodyB->id_, began});
}

void Physics::deliverCollisions() {
    std::vector<PendingContact> events;
    events.swap(pending_);
    for (const PendingContact& e : events) {
        Body* a = find(e.a);
        Body* b = find(e.b);
        if (!a || !b) continue;
        deliverTo(*a, *b, e.began);
        // The first listener may have removed either object.
        a = find(e.a), b = find(e.b);
        if (a && b) deliverTo(*b, *a, e.began);
    }
}

void Physics::deliverTo(Body& self, Body& other, bool began) {
    if (ownerGone(self) || ownerGone(other)) return;
    // Held for the call so that a listener removing either object cannot free it under us.
    ObjectPtr selfHold = self.objectRef_.lock(), otherHold = other.objectRef_.lock();
    CollisionEvent event;
    event.phase = began ? CollisionPhase::began : CollisionPhase::ended;
    event.self = self.object_;
    event.other = other.object_;
    event.otherRef = other.objectRef_;
    self.object_->dispatchCollision(event);
}

}  // namespace eng
