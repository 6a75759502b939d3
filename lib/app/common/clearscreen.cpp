/*
 * Puts a rectangle over the screen that either swallows input or waits for one tap. The tap
 * listener and the optional timer both end in dismiss(), which removes the rectangle and clears
 * the input focus; each checks for removal first, so whichever comes second does nothing.
 */
#include "app/common/clearscreen.hpp"

#include "app/common/globals.hpp"
#include "eng/engine.hpp"
#include "eng/timer.hpp"

namespace app::common::clearscreen {

namespace {
void dismiss(eng::DisplayObject& screen) {
    screen.removeSelf();
    eng::current().input().setFocus(nullptr);
}
}  // namespace

std::shared_ptr<eng::Rect> create(const Options& options) {
    const auto& g = globals();
    eng::Group& parent = options.group ? *options.group : eng::current().root();
    auto screen = eng::newRect(parent, options.x.value_or(g.centerX), options.y.value_or(g.centerY), options.width,
                               options.height);
    screen->setFillColor(1, 1, 1);
    screen->alpha = options.alpha;
    screen->isHitTestable = true;
    // The listener is stored in the rectangle itself, so capturing the shared pointer would make
    // it own itself and never be freed.
    eng::Rect* raw = screen.get();
    if (options.event) {
        screen->addTapListener([raw, event = options.event](const eng::TapEvent& tap) {
            if (raw->isRemoved()) return true;
            event(tap);
            dismiss(*raw);
            return true;
        });
    } else {
        screen->addTouchListener([](const eng::TouchEvent&) { return true; });
        screen->addTapListener([](const eng::TapEvent&) { return true; });
    }
    if (options.time) {
        eng::current().timers().performWithDelay(
            *options.time,
            [weak = std::weak_ptr<eng::Rect>(screen)](const eng::TimerEvent&) {
                if (auto s = weak.lock(); s && !s->isRemoved()) dismiss(*s);
            },
            1, screen);
    }
    return screen;
}

}  // namespace app::common::clearscreen
