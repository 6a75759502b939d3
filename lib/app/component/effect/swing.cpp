/*
 * Sets the rotation from a sine of the clock, measured from the angle at run, until stop or the
 * object's end.
 */
#include "app/component/effect/swing.hpp"

#include <cmath>
#include <numbers>

#include "eng/engine.hpp"

namespace app::component::effect::swing {

std::optional<Handle> run(const eng::ObjectPtr& object, double period, double phase, double amplitude) {
    if (!object) return std::nullopt;
    Handle h;
    h.object = object;
    h.originRotation = object->rotation;
    auto clock = std::make_shared<double>(0);
    h.timer = startTicking(30, [weak = h.object, clock, period, phase, amplitude, r0 = h.originRotation] {
        auto o = alive(weak);
        if (!o) return false;
        // With a period of 900, phase 0 and amplitude 90, clock 150 gives 60 degrees and a turn of
        // 90 * 0.866, about 78.
        const double deg = *clock / period * 360.0 + phase;
        o->rotation = r0 + amplitude * std::sin(deg * std::numbers::pi / 180.0);
        *clock += 30;
        if (*clock >= period) *clock = 0;
        return true;
    });
    return h;
}

void stop(const Handle& h) {
    eng::current().timers().cancel(h.timer);
    if (auto o = alive(h.object)) o->rotation = h.originRotation;
}

}  // namespace app::component::effect::swing
