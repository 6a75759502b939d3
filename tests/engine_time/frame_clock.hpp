#pragma once
// A virtual frame clock for driving the time services on their own: 1000/60 ms a frame, as the
// headless engine advances.
#include <functional>

namespace engine_time {

struct FrameClock {
    double now = 0;
    long long frame = 0;

    std::function<double()> source() {
        return [this] { return now; };
    }
    void tick() {
        ++frame;
        now += 1000.0 / 60;
    }
};

}  // namespace engine_time
