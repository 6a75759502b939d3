/*
 * Multiplies both scales by a factor that is itself corrected by how far the x scale is from its
 * start.
 */
#include "app/component/effect/pulse.hpp"

#include <cmath>

#include "eng/engine.hpp"

namespace app::component::effect::pulse {

std::optional<Handle> run(const eng::ObjectPtr& object, double k, double f) {
    if (!object) return std::nullopt;
    Handle h;
    h.object = object;
    h.originScale = object->xScale;
    auto factor = std::make_shared<double>(f);
    h.timer = startTicking(30, [weak = h.object, factor, k, s0 = h.originScale] {
        auto o = alive(weak);
        if (!o) return false;
        o->xScale *= *factor;
        o->yScale *= *factor;
        // From s0 = 1 with k = 1 and f = 0.1 the scale runs 0.1, 0.1, 1, 10, 10, 1 and repeats. A
        // zero scale would divide by zero.
        if (o->xScale != 0) *factor *= std::pow(s0 / o->xScale, k);
        return true;
    });
    return h;
}

void stop(const Handle& h) {
    eng::current().timers().cancel(h.timer);
    if (auto o = alive(h.object)) {
        o->xScale = h.originScale;
        o->yScale = h.originScale;
    }
}

}  // namespace app::component::effect::pulse
