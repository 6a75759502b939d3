#pragma once
// What the stage's two modal panels (pause and continue) share: the dim blocker, image buttons,
// and the freeze of the world while they are open (every running transition and the physics;
// timers keep running: the hero watch, the clock, the effects).
#include <functional>
#include <memory>
#include <string>

#include "eng/display.hpp"

namespace app::component::panel::pause_frame {

/// Dim of the screen behind the pause and continue panels.
inline constexpr double BLOCKER_ALPHA = 0.8;

/// A black rectangle twice as large as the visible screen, centred on the group's origin, that takes
/// every touch and tap.
std::shared_ptr<eng::Rect> addBlocker(eng::Group& group, double alpha);
/// An image at (x, y), scale 0.5, whose taps call onTap (and go no further).
std::shared_ptr<eng::Image> addImageButton(eng::Group& group, const std::string& path, double x, double y,
                                           std::function<void()> onTap);

/// Pauses every running transition and the physics world.
void freeze();
/// Resumes every paused transition and restarts the physics world.
void thaw();

}  // namespace app::component::panel::pause_frame
