#pragma once
// The time attack's clock: counts hundredths of a second from the first knocked block, on the
// engine's clock rather than on frames, so that it keeps counting while the stage is paused.
#include <functional>
#include <memory>
#include <string>

#include "eng/display.hpp"
#include "eng/timer.hpp"

namespace app::view::stage {

/// "%02d:%02d:%02d" of minutes, seconds and hundredths; minutes are not capped (100 stays 100).
std::string formatClock(double elapsedHundredths);

class Clock {
public:
    static constexpr double TICK_MS = 10;

    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    ~Clock();

    /// Starts the repeating tick that writes into `text`. Until `started()` turns true every tick
    /// moves the start to now, so the clock shows "00:00:00" until then. Stops a running clock first.
    /// A `shadow` text, when given, shows the same.
    void start(std::shared_ptr<eng::Text> text, std::function<bool()> started, std::shared_ptr<eng::Text> shadow = {});
    /// Ends the tick and forgets the start (harmless when not running).
    void stop();
    /// Freezes the tick; elapsed() keeps the last computed value.
    void pause();
    /// Adds a penalty: the start moves back, so the elapsed time grows by that much.
    void addPenalty(double ms) { startMs_ -= ms; }
    /// True while a tick is scheduled (paused counts).
    bool running() const;
    /// Hundredths of a second as last computed (not rounded).
    double elapsed() const { return elapsed_; }

private:
    void tick();
    eng::TimerId timer_ = eng::noTimer;
    double startMs_ = 0;
    double elapsed_ = 0;
    std::weak_ptr<eng::Text> text_, shadow_;
    std::function<bool()> started_;
};

}  // namespace app::view::stage
