#include "app/component/ui/scrollbar.hpp"

#include <algorithm>

#include "app/events.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"

namespace app::component::ui::scrollbar {

void ScrollBar::setFraction(double f) { thumb_->y = THUMB_TOP + THUMB_TRAVEL * std::clamp(f, 0.0, 1.0); }

std::shared_ptr<ScrollBar> create(eng::Group& parent, double h) {
    auto bar = std::make_shared<ScrollBar>();
    parent.insert(bar);
    bar->x = 304;
    bar->y = 240 + h;
    bar->track_ = eng::newImage(*bar, "images/tafu/panel/scrollbar.png");
    bar->track_->xScale = bar->track_->yScale = 0.25;
    bar->thumb_ = eng::newImage(*bar, "images/tafu/imo.png", 0, 42);
    bar->thumb_->xScale = bar->thumb_->yScale = 0.18;

    bar->track_->addTouchListener([h](const eng::TouchEvent& e) {
        auto& input = eng::current().input();
        if (e.phase == eng::TouchPhase::began)
            input.setFocus(e.target, e.id);
        else if (input.focus(e.id) != e.target)
            return true;  // only the touch that began on the track drives it
        if (e.phase == eng::TouchPhase::ended || e.phase == eng::TouchPhase::cancelled) input.setFocus(nullptr, e.id);
        const double v = 1 - ((300 + h) - e.y) / 110;
        eng::current().bus().trigger(app::events::SCROLL_BAR, {v});
        return true;
    });
    return bar;
}

}  // namespace app::component::ui::scrollbar
