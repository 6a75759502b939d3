/*
 * Scales an object by powers of fx and fy whose exponents swing between -1 and 1 in opposite
 * phase, computed from the scales at run, so rounding does not add up.
 */
#include "app/component/effect/munu.hpp"

#include <cmath>
#include <numbers>

#include "eng/engine.hpp"

namespace app::component::effect::munu {

std::optional<Handle> run(const eng::ObjectPtr& object, double period, double phase, double fx, double fy) {
    if (!object) return std::nullopt;
    Handle h;
    h.object = object;
    h.originScaleX = object->xScale;
    h.originScaleY = object->yScale;
    auto clock = std::make_shared<double>(0);
    h.timer = startTicking(30, [weak = h.object, clock, period, phase, fx, fy, sx0 = h.originScaleX,
                                sy0 = h.originScaleY] {
        auto o = alive(weak);
        if (!o) return false;
        const double rad = (*clock / period * 360.0 + phase) * std::numbers::pi / 180.0;
        // With fx = fy = 1.5 and a sine of 1, x is 1.5 times its start and y 1 / 1.5, about 0.67.
        o->xScale = sx0 * std::pow(fx, std::sin(rad));
        o->yScale = sy0 * std::pow(fy, std::sin(rad + std::numbers::pi));
        *clock += 30;
        // With a period of 900 the clock runs from 0 to 870, 30 ticks a cycle.
        if (*clock >= period) *clock = 0;
        return true;
    });
    return h;
}

void stop(const Handle& h) {
    eng::current().timers().cancel(h.timer);
    if (auto o = alive(h.object)) {
        o->xScale = h.originScaleX;
        o->yScale = h.originScaleY;
    }
}

}  // namespace app::component::effect::munu
