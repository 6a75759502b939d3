#pragma once
// What the stage's modal panels freeze while they are open: every running transition and the
// physics world. Timers keep running (the hero watch, the clock, the effects).

namespace app::component::panel::pause_world {

/// Pauses every running transition and the physics world.
void freeze();
/// Resumes every paused transition and restarts the physics world.
void thaw();

}  // namespace app::component::panel::pause_world
