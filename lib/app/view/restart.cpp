/*
 * Forwards to the stage from a short timer instead of directly from show.
 */
#include "app/view/restart.hpp"

#include "app/view/names.hpp"
#include "eng/engine.hpp"
#include "eng/timer.hpp"

namespace app::view::restart {

void RestartScene::show(eng::Phase phase, const nlohmann::json& params) {
    if (phase == eng::Phase::will) return;
    // The parameters are captured by copy because the timer fires after this call has returned.
    eng::current().timers().performWithDelay(FORWARD_DELAY_MS, [params](const eng::TimerEvent&) {
        eng::current().scenes().gotoScene(names::STAGE, {"fade", STAGE_FADE_MS, params});
    });
}

std::unique_ptr<eng::Scene> create() { return std::make_unique<RestartScene>(); }

}  // namespace app::view::restart
