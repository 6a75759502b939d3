/*
 * Blends a straight flight at the given speed into a pull towards the target: p grows from 0 to 1
 * and shifts the weight from the first to the second.
 */
#include "app/component/effect/drift.hpp"

#include <cmath>

#include "eng/engine.hpp"

namespace app::component::effect::drift {

std::optional<Handle> run(const eng::ObjectPtr& object, Options opt) {
    if (!object || !opt.targetX || !opt.targetY || !opt.speedX || !opt.speedY) return std::nullopt;
    Handle h;
    h.object = object;
    h.originX = object->x;
    h.originY = object->y;
    h.originScale = object->xScale;
    auto t = std::make_shared<double>(0);
    h.timer = startTicking(15, [weak = h.object, t, opt = std::move(opt), x0 = h.originX, y0 = h.originY,
                                s0 = h.originScale] {
        auto o = alive(weak);
        if (!o) return false;
        // With time 1800 and acceleration 2, t = 900 gives p = 0.25: three quarters free flight,
        // one quarter target.
        const double p = std::pow(*t / opt.time, opt.acceleration);
        o->x = (1 - p) * (x0 + *t / 30 * *opt.speedX) + p * *opt.targetX;
        o->y = (1 - p) * (y0 + *t / 30 * *opt.speedY) + p * *opt.targetY;
        o->xScale = o->yScale = s0 + p * (s0 * opt.scale - s0);
        *t += 30;
        // A time that is no multiple of 30 has no tick at exactly t = time, so the end values are
        // set here.
        if (*t > opt.time) {
            o->x = *opt.targetX;
            o->y = *opt.targetY;
            o->xScale = o->yScale = s0 * opt.scale;
            if (opt.callback) opt.callback();
            return false;
        }
        return true;
    });
    return h;
}

void stop(const Handle& h) { eng::current().timers().cancel(h.timer); }

}  // namespace app::component::effect::drift
