#pragma once
// Tweens of display objects' numeric properties over time. A transition holds only a weak
// reference to its target and ends silently when the target goes away or is removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eng/easing.hpp"
#include "eng/object.hpp"

namespace eng {

class Engine;

using TransitionId = std::uint64_t;  ///< 0 never names a transition
inline constexpr TransitionId noTransition = 0;

struct TransitionOptions {
    double time = 500;   ///< ms from start to end values
    double delay = 0;    ///< ms before the start values are taken
    easing::Fn easing = easing::linear;
    /// Called with the target once the end values are set; not when cancelled or removed.
    std::function<void(DisplayObject&)> onComplete;
    /// Called with the target when the delay is over and the transition starts moving.
    std::function<void(DisplayObject&)> onStart;
};

using PropertyList = std::vector<std::pair<std::string, double>>;

class TransitionService {
public:
    /// Uses the engine's millisecond clock for the start of new transitions.
    explicit TransitionService(Engine& engine);
    ~TransitionService();
    TransitionService(const TransitionService&) = delete;
    TransitionService& operator=(const TransitionService&) = delete;

    /// Moves each named property (see DisplayObject::property) from its value at the start to the
    /// given value. Unknown names are logged and skipped. A time of 0 sets the end values at the
    /// next update and completes there.
    TransitionId to(ObjectPtr target, PropertyList props, TransitionOptions opts = {});
    /// Sets the given values at once (before any delay) and moves back to the values the
    /// properties had before the call.
    TransitionId from(ObjectPtr target, PropertyList props, TransitionOptions opts = {});
    /// Ends a transition where it stands, without onComplete. Harmless on unknown or finished ids.
    void cancel(TransitionId id);
    void cancel(const std::vector<TransitionId>& ids);
    /// Cancels every transition of that target.
    void cancelAllOf(const DisplayObject* target);
    void cancelAll();
    /// Freezes one transition (its elapsed time is kept). False when it is not running.
    bool pause(TransitionId id);
    bool resume(TransitionId id);
    void pauseAll();
    void resumeAll();
    /// True until the transition completes or is cancelled (paused ones count as active).
    bool isActive(TransitionId id) const;
    std::size_t activeCount() const;

    /// Advances every running transition to nowMs.
    void update(double nowMs);

private:
    struct Tween;
    TransitionId add(ObjectPtr target, PropertyList props, TransitionOptions opts, bool reversed);
    Tween* find(TransitionId id);
    const Tween* find(TransitionId id) const;
    void advance(Tween& t, double nowMs);
    void sweep();

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    TransitionId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace eng
