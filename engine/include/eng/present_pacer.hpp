#pragma once
// A display that waits for its refresh shows each picture on a steady beat. Without one (a desktop
// window under a software GL driver) a picture presented the moment it is drawn reaches the screen
// as much later than the last one as its fill took longer, and motion judders by that much. The
// loop then finishes the drawing first and shows it a steady time after its steps came due: long
// enough that nearly every recent picture was ready by then.
#include <algorithm>
#include <array>
#include <cstddef>

namespace eng {

class PresentPacer {
public:
    /// No picture is held back longer than maxPhaseMs after its steps came due.
    explicit PresentPacer(double maxPhaseMs) : maxPhaseMs_(maxPhaseMs) {}

    /// A picture was drawn and finished readyMs after its steps came due.
    void ready(double readyMs) {
        recent_[next_] = readyMs;
        next_ = (next_ + 1) % window;
        count_ = std::min(count_ + 1, window);
    }

    /// How long after its steps came due the next picture is shown: as long as the recent pictures
    /// took, leaving out the slowest few (a stage's first frame must not delay the next two seconds),
    /// plus a margin for waking up; within [0, maxPhaseMs].
    double phaseMs() const {
        if (count_ == 0) return 0;
        std::array<double, window> sorted = recent_;
        const std::size_t keep = count_ - count_ / slowestLeftOut;
        std::nth_element(sorted.begin(), sorted.begin() + (keep - 1), sorted.begin() + count_);
        return std::clamp(sorted[keep - 1] + marginMs, 0.0, maxPhaseMs_);
    }

private:
    static constexpr std::size_t window = 120;        // two seconds of pictures
    static constexpr std::size_t slowestLeftOut = 32; // one in 32 may come late
    static constexpr double marginMs = 0.5;
    double maxPhaseMs_;
    std::array<double, window> recent_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace eng
