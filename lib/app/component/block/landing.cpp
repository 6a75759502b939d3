/*
 * Walks Box2D's contact lists to find a hero lying on something that lies on the hill. Exactly one
 * body may stand between them: direct contact with the hill does not count here, nor does a longer
 * pile.
 */
#include "app/component/block/landing.hpp"

#include <box2d/box2d.h>

#include <unordered_set>

#include "eng/physics.hpp"

namespace app::component::block::landing {
namespace {

bool touches(b2Body* body, const b2Body* other) {
    // A contact can exist while only the bounding boxes overlap, so IsTouching() is needed as
    // well.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other == other && e->contact->IsTouching()) return true;
    return false;
}

}  // namespace

bool restsOnHillBody(const Hero& hero, const eng::DisplayObject& hill) {
    const b2Body* ground = hill.body() ? hill.body()->raw() : nullptr;
    if (!ground) return false;
    // The hero's own bodies are gathered first so that one limb resting on another is not taken
    // for a support.
    std::unordered_set<const b2Body*> own;
    for (const auto& part : hero.children())
        if (part->body() && part->body()->raw()) own.insert(part->body()->raw());
    for (const b2Body* mine : own)
        for (const b2ContactEdge* e = mine->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching() && !own.count(e->other) && e->other != ground && touches(e->other, ground)) return true;
    return false;
}

}  // namespace app::component::block::landing
