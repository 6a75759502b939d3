#pragma once
// The level list's scroll bar: a track at the right edge with a thumb that shows how far the
// list is scrolled. Touching or dragging on the track asks the list to scroll there.
#include <memory>

#include "eng/display.hpp"

namespace app::component::ui::scrollbar {

/// Thumb y for fraction 0 (top of the list) and 1 (bottom, level 1).
inline constexpr double THUMB_TOP = -58, THUMB_TRAVEL = 110;

class ScrollBar : public eng::Group {
public:
    /// Puts the thumb at fraction f (clamped to 0..1).
    void setFraction(double f);
    /// The thumb (its y tells the fraction) and the track that takes the touches.
    eng::Image& thumb() const { return *thumb_; }
    eng::Image& track() const { return *track_; }

private:
    friend std::shared_ptr<ScrollBar> create(eng::Group&, double);
    std::shared_ptr<eng::Image> track_, thumb_;
};

/// Builds the bar into parent at (304, 240 + h), h the screen's extra half height. Every phase
/// of a touch on the track triggers "scroll-bar" with 1 - ((300 + h) - y) / 110, unclamped.
std::shared_ptr<ScrollBar> create(eng::Group& parent, double h);

}  // namespace app::component::ui::scrollbar
