/*
 * Moves an object by one spring step per tick; the speed lives in a shared state that the tick
 * holds, which carries it from call to call.
 */
#include "app/component/effect/piston.hpp"

#include "eng/engine.hpp"

namespace app::component::effect::piston {

std::optional<Handle> run(const eng::ObjectPtr& object, double kx, double ky, double vx, double vy) {
    if (!object) return std::nullopt;
    Handle h;
    h.object = object;
    h.originX = object->x;
    h.originY = object->y;
    struct State {
        double vx, vy;
    };
    auto s = std::make_shared<State>(State{vx, vy});
    h.timer = startTicking(30, [weak = h.object, s, kx, ky, x0 = h.originX, y0 = h.originY] {
        auto o = alive(weak);
        if (!o) return false;
        o->x += s->vx;
        o->y += s->vy;
        // With vx = 10 and kx = 1 the offsets run 10, 10, 0, -10, -10, 0 and repeat: the new
        // place, not the old one, changes the speed.
        s->vx -= (o->x - x0) * kx;
        s->vy -= (o->y - y0) * ky;
        return true;
    });
    return h;
}

void stop(const Handle& h) {
    eng::current().timers().cancel(h.timer);
    if (auto o = alive(h.object)) {
        o->x = h.originX;
        o->y = h.originY;
    }
}

}  // namespace app::component::effect::piston
