#pragma once
// A pendulum: the rotation swings around its start value.
#include "app/component/effect/handle.hpp"

namespace app::component::effect::swing {

/// Every 30 ms: rotation = r0 + amplitude * sin(clock / period * 360 + phase); the clock wraps.
std::optional<Handle> run(const eng::ObjectPtr& object, double periodMs = 900, double phaseDeg = 0,
                          double amplitudeDeg = 90);
/// Cancels and restores the starting rotation.
void stop(const Handle& handle);

}  // namespace app::component::effect::swing
