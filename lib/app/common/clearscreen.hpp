#pragma once
// An invisible full-screen rectangle that catches taps: it swallows every touch for a while, or
// turns the next tap anywhere into one callback and goes away.
#include <functional>
#include <memory>
#include <optional>

#include "eng/display.hpp"
#include "eng/input.hpp"

namespace app::common::clearscreen {

struct Options {
    std::optional<double> x, y;  ///< centre; the content area's centre when absent
    double width = 426, height = 568;
    eng::Group* group = nullptr;  ///< parent; the root when absent
    double alpha = 0;             ///< of the white fill
    /// With it: the first tap calls it once, then the rectangle removes itself and touches that
    /// are not taps pass through. Without it: every tap and touch is swallowed.
    std::function<void(const eng::TapEvent&)> event;
    std::optional<double> time;  ///< ms after which the rectangle removes itself (unless gone)
};

/// The rectangle, white, centred on its position, hit-testable even at alpha 0.
std::shared_ptr<eng::Rect> create(const Options& options);

}  // namespace app::common::clearscreen
