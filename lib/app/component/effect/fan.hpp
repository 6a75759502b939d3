#pragma once
// A steady spin.
#include "app/component/effect/handle.hpp"

namespace app::component::effect::fan {

/// Every 30 ms: rotation += degreesPerTick.
std::optional<Handle> run(const eng::ObjectPtr& object, double degreesPerTick);
/// Cancels and restores the starting rotation.
void stop(const Handle& handle);
/// Freeze and resume the spin; both do nothing without a handle.
void pause(const std::optional<Handle>& handle);
void restart(const std::optional<Handle>& handle);

}  // namespace app::component::effect::fan
