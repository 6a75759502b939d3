/*
 * Runs a tick function on a repeating timer that cancels itself once the tick returns false.
 */
#include "app/component/effect/handle.hpp"

#include "eng/engine.hpp"

namespace app::component::effect {

eng::TimerId startTicking(double periodMs, std::function<bool()> tick) {
    auto& timers = eng::current().timers();
    // The callback needs the id that performWithDelay returns after taking the callback, so both
    // share this cell.
    auto id = std::make_shared<eng::TimerId>(eng::noTimer);
    *id = timers.performWithDelay(
        periodMs,
        [tick = std::move(tick), id](const eng::TimerEvent&) {
            if (!tick()) eng::current().timers().cancel(*id);
        },
        0);
    return *id;
}

}  // namespace app::component::effect
