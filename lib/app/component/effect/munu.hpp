#pragma once
// Squash and stretch: the object widens while it flattens, and the reverse.
#include "app/component/effect/handle.hpp"

namespace app::component::effect::munu {

/// Every 30 ms: xScale = sx0 * fx^sin(t), yScale = sy0 * fy^sin(t + 180), t = clock/period*360+phase.
std::optional<Handle> run(const eng::ObjectPtr& object, double periodMs = 900, double phaseDeg = 0,
                          double fx = 1.5, double fy = 1.5);
/// Cancels and restores both scales.
void stop(const Handle& handle);

}  // namespace app::component::effect::munu
