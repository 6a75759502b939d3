#pragma once
// What every effect's run hands back: the driving timer and the values stop puts back.
#include <memory>
#include <optional>

#include "eng/object.hpp"
#include "eng/timer.hpp"

namespace app::component::effect {

struct Handle {
    eng::TimerId timer = eng::noTimer;
    eng::WeakObject object;
    double originRotation = 0;
    double originScaleX = 1, originScaleY = 1;
    double originX = 0, originY = 0;
    double originScale = 1;
};

/// The object of a running effect, or nullptr once it is gone or removed.
inline std::shared_ptr<eng::DisplayObject> alive(const eng::WeakObject& weak) {
    auto o = weak.lock();
    return (o && !o->isRemoved()) ? o : nullptr;
}

/// Starts the repeating tick of an effect; the tick returns false to end the effect.
eng::TimerId startTicking(double periodMs, std::function<bool()> tick);

}  // namespace app::component::effect
