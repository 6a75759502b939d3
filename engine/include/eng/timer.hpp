#pragma once
// Delayed and repeating callbacks on the frame clock. Each timer fires at most once a frame, and a
// repeating timer re-arms from the frame time at which it fired, so nothing drifts faster than the
// frame rate and a short period simply fires every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "eng/object.hpp"

namespace eng {

class Engine;

using TimerId = std::uint64_t;  ///< 0 never names a timer
inline constexpr TimerId noTimer = 0;

struct TimerEvent {
    int count = 0;   ///< 1-based number of this firing
    TimerId id = noTimer;
};

class TimerService {
public:
    using Callback = std::function<void(const TimerEvent&)>;

    /// Uses the engine's millisecond clock for the start of new timers.
    explicit TimerService(Engine& engine);
    ~TimerService();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    /// Calls fn after ms, `iterations` times (0 or -1: for ever). With an owner, a one-shot whose
    /// owner is gone or removed does nothing and a repeating one cancels itself. A timer made while
    /// timers are firing is first looked at in the next frame.
    TimerId performWithDelay(double ms, Callback fn, int iterations = 1, WeakObject owner = {});
    /// Stops the clock of a timer, keeping its remaining time. False when it is not running.
    bool pause(TimerId id);
    /// Restarts a paused timer with the time it had left. False when it is not paused.
    bool resume(TimerId id);
    /// Ends a timer; harmless on an unknown, finished or already cancelled id, and from any callback.
    void cancel(TimerId id);
    /// True while the timer will still fire (paused timers count as active).
    bool isActive(TimerId id) const;
    /// True when the timer exists and is paused.
    bool isPaused(TimerId id) const;
    void pauseAll();
    void resumeAll();
    void cancelAll();
    /// Number of timers still pending (paused ones included).
    std::size_t pendingCount() const;

    /// The frame's firing pass: fires every due timer once, in creation order.
    void update(double nowMs);

private:
    struct Timer;
    Timer* find(TimerId id);
    const Timer* find(TimerId id) const;
    void fire(Timer& t, double nowMs);
    void sweep();

    Engine& engine_;
    std::vector<std::unique_ptr<Timer>> timers_;
    TimerId nextId_ = 1;
    bool firing_ = false;
};

}  // namespace eng
