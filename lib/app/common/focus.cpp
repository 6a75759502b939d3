/*
 * Reacts to the engine's "focus" key events by recording them in the trace and pausing or resuming
 * the audio. Losing focus also asks a current stage scene to pause.
 */
#include "app/common/focus.hpp"

#include "app/view/names.hpp"
#include "app/view/stage.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"

namespace app::common::focus {

void onFocus(bool focused) {
    auto& engine = eng::current();
    engine.trace().emit("focus", {{"focused", focused}});
    // Coming back restores only the sound; the stage is not resumed from here.
    if (focused) {
        engine.audio().resume();
        return;
    }
    engine.audio().pause();
    if (engine.scenes().getSceneName("current") != app::view::names::STAGE) return;
    if (auto* stage = dynamic_cast<app::view::stage::StageScene*>(engine.scenes().getScene(app::view::names::STAGE)))
        stage->pauseIfRunning();
}

void listen() {
    eng::current().input().addKeyListener([](const eng::KeyEvent& e) {
        if (e.keyName != "focus") return false;
        onFocus(e.phase == eng::KeyPhase::up);
        return true;
    });
}

}  // namespace app::common::focus
