/*
 * Stops and restarts transitions and physics together through the current engine; it keeps no
 * count, so one thaw undoes any number of freezes.
 */
#include "app/component/panel/pause_world.hpp"

#include "eng/engine.hpp"
#include "eng/physics.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::pause_world {

void freeze() {
    auto& engine = eng::current();
    engine.transitions().pauseAll();
    engine.physics().pause();
}

void thaw() {
    auto& engine = eng::current();
    engine.transitions().resumeAll();
    engine.physics().start();
}

}  // namespace app::component::panel::pause_world
