/*
 * Turns an object by a fixed step per tick until stop cancels the timer or the object goes away;
 * pause and restart act on that timer and leave the rotation as it is.
 */
#include "app/component/effect/fan.hpp"

#include "eng/engine.hpp"

namespace app::component::effect::fan {

std::optional<Handle> run(const eng::ObjectPtr& object, double degreesPerTick) {
    if (!object) return std::nullopt;
    Handle h;
    h.object = object;
    h.originRotation = object->rotation;
    h.timer = startTicking(30, [weak = h.object, degreesPerTick] {
        auto o = alive(weak);
        if (!o) return false;
        o->rotation += degreesPerTick;
        return true;
    });
    return h;
}

void stop(const Handle& h) {
    eng::current().timers().cancel(h.timer);
    // Back to the angle at run, however many turns were made.
    if (auto o = alive(h.object)) o->rotation = h.originRotation;
}

void pause(const std::optional<Handle>& h) {
    if (h) eng::current().timers().pause(h->timer);
}

void restart(const std::optional<Handle>& h) {
    if (h) eng::current().timers().resume(h->timer);
}

}  // namespace app::component::effect::fan
