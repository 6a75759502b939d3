#pragma once
// A spring that bobs an object around the place it had at run.
#include "app/component/effect/handle.hpp"

namespace app::component::effect::piston {

/// Every 30 ms: position += speed; speed -= (position - start) * stiffness. Nothing without object.
std::optional<Handle> run(const eng::ObjectPtr& object, double kx = 1, double ky = 1, double vx = 10,
                          double vy = 10);
/// Cancels and puts the object back where it started.
void stop(const Handle& handle);

}  // namespace app::component::effect::piston
