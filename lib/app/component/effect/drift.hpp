#pragma once
// A one-shot throw along a curve that ends exactly on a target, shrinking or growing on the way.
#include <functional>

#include "app/component/effect/handle.hpp"

namespace app::component::effect::drift {

struct Options {
    std::optional<double> targetX, targetY, speedX, speedY;  ///< all four required
    double time = 1800;        ///< effect milliseconds; the clock runs 30 ms a 15 ms tick
    double scale = 1;          ///< final scale factor
    double acceleration = 2;   ///< p = (t / time)^acceleration
    std::function<void()> callback;
};

/// Starts the drift; nothing (and the object untouched) without object or with a missing option.
std::optional<Handle> run(const eng::ObjectPtr& object, Options options);
/// Cancels where it stands, without restoring anything.
void stop(const Handle& handle);

}  // namespace app::component::effect::drift
