/*
 * Supplies the parts the pause and continue panels are built from, and the pair of calls that stop
 * and restart the world around them. The functions hold no state: freezes are not counted, so a
 * single thaw resumes everything, and each panel guards its own thaw with a flag.
 */
#include "app/component/panel/pause_frame.hpp"

#include "app/common/screen.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/physics.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::pause_frame {

// Add it before the buttons, since objects inserted later lie above it and can still be tapped.
std::shared_ptr<eng::Rect> addBlocker(eng::Group& group, double alpha) {
    auto blocker = eng::newRect(group, 0, 0, app::common::screen::blockerWidth(),
                                app::common::screen::blockerHeight());
    blocker->setFillColor(0, 0, 0);
    blocker->alpha = alpha;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const eng::TouchEvent&) { return true; });
    blocker->addTapListener([](const eng::TapEvent&) { return true; });
    return blocker;
}

std::shared_ptr<eng::Image> addImageButton(eng::Group& group, const std::string& path, double x, double y,
                                           std::function<void()> onTap) {
    auto image = eng::newImage(group, path, x, y);
    image->xScale = image->yScale = 0.5;
    // The listener owns its copy of onTap, so whatever the callback captures lives as long as the
    // listener; an empty callback still consumes the tap.
    image->addTapListener([onTap = std::move(onTap)](const eng::TapEvent&) {
        if (onTap) onTap();
        return true;
    });
    return image;
}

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

}  // namespace app::component::panel::pause_frame
