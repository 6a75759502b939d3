#pragma once
// A spring in the logarithm of the scale: the object breathes around its starting size.
#include "app/component/effect/handle.hpp"

namespace app::component::effect::pulse {

/// Every 30 ms: both scales *= f; then f *= (s0 / xScale)^k, s0 the x scale at run.
std::optional<Handle> run(const eng::ObjectPtr& object, double k = 1, double f = 0.1);
/// Cancels and sets both scales to s0.
void stop(const Handle& handle);

}  // namespace app::component::effect::pulse
