/*
 * Keeps delayed and repeating callbacks and fires those that are due when update is called with
 * the frame time. Cancelled and finished timers are only marked done; sweep erases them, and while
 * a firing pass runs it is put off to the end, because the pass walks the list by index. Lookups
 * by id treat a done timer as absent, so it is inactive before it is erased.
 */
#include "eng/timer.hpp"

#include <algorithm>
#include <utility>

#include "eng/engine.hpp"

namespace eng {

namespace {
// Frame times are sums of 1000/60; a timer due "exactly now" must not slip a frame on rounding.
constexpr double dueSlackMs = 1e-6;

// Tells an owner that was never given from one that has expired. Both fail to lock, but only an
// empty pointer is equivalent to a fresh one in owner order.
bool ownerGiven(const WeakObject& owner) {
    WeakObject none;
    return owner.owner_before(none) || none.owner_before(owner);
}

bool ownerGone(const WeakObject& owner) {
    auto obj = owner.lock();
    return !obj || obj->isRemoved();
}
}  // namespace

struct TimerService::Timer {
    TimerId id = noTimer;
    double delay = 0;
    Callback fn;
    int iterations = 1;  // <= 0: for ever
    WeakObject owner;
    bool hasOwner = false;
    double armedAt = 0;
    double remaining = 0;  // while paused
    int count = 0;
    bool paused = false;
    bool done = false;

    double dueAt() const { return armedAt + delay; }
};

TimerService::TimerService(Engine& engine) : engine_(engine) {}

// Defined here because destroying the list needs the full Timer type.
TimerService::~TimerService() = default;

// A negative delay counts as 0. Even then the callback waits for an update and is not called from
// here.
TimerId TimerService::performWithDelay(double ms, Callback fn, int iterations, WeakObject owner) {
    auto t = std::make_unique<Timer>();
    t->id = nextId_++;
    t->delay = std::max(0.0, ms);
    t->fn = std::move(fn);
    t->iterations = iterations;
    t->hasOwner = ownerGiven(owner);
    t->owner = std::move(owner);
    t->armedAt = engine_.now();
    TimerId id = t->id;
    timers_.push_back(std::move(t));
    return id;
}

TimerService::Timer* TimerService::find(TimerId id) {
    return const_cast<Timer*>(std::as_const(*this).find(id));
}

const TimerService::Timer* TimerService::find(TimerId id) const {
    // Timers are appended in id order and erased in place, so the list stays sorted by id.
    auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                               [](const std::unique_ptr<Timer>& t, TimerId key) { return t->id < key; });
    if (it == timers_.end() || (*it)->id != id || (*it)->done) return nullptr;
    return it->get();
}

bool TimerService::pause(TimerId id) {
    Timer* t = find(id);
    if (!t || t->paused) return false;
    t->remaining = std::max(0.0, t->dueAt() - engine_.now());
    t->paused = true;
    return true;
}

bool TimerService::resume(TimerId id) {
    Timer* t = find(id);
    if (!t || !t->paused) return false;
    // Moves the start so that only the remaining time is left. With delay 1000, armed at 0 and
    // paused at 400, 600 remain; resuming at 5000 arms it at 4600, due at 5600.
    t->armedAt = engine_.now() + t->remaining - t->delay;
    t->paused = false;
    return true;
}

void TimerService::cancel(TimerId id) {
    if (Timer* t = find(id)) t->done = true;
    if (!firing_) sweep();
}

bool TimerService::isActive(TimerId id) const { return find(id) != nullptr; }

bool TimerService::isPaused(TimerId id) const {
    const Timer* t = find(id);
    return t && t->paused;
}

void TimerService::pauseAll() {
    for (auto& t : timers_) pause(t->id);
}

void TimerService::resumeAll() {
    for (auto& t : timers_) resume(t->id);
}

void TimerService::cancelAll() {
    for (auto& t : timers_) t->done = true;
    if (!firing_) sweep();
}

// Paused timers count too.
std::size_t TimerService::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->done; }));
}

void TimerService::update(double nowMs) {
    struct FiringScope {
        bool& flag;
        explicit FiringScope(bool& f) : flag(f) { flag = true; }
        ~FiringScope() { flag = false; }
    };
    {
        FiringScope scope(firing_);
        // Timers made by a callback land past `count` and wait for the next frame.
        const std::size_t count = timers_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // The reference stays valid if a callback adds timers, since the list may move its
            // pointers but not the timers they own.
            Timer& t = *timers_[i];
            if (t.done || t.paused || nowMs + dueSlackMs < t.dueAt()) continue;
            fire(t, nowMs);
        }
    }
    sweep();
}

void TimerService::fire(Timer& t, double nowMs) {
    // The owner is checked only when the timer is due; until then a timer whose owner is gone
    // still counts as active.
    if (t.hasOwner && ownerGone(t.owner)) {
        t.done = true;
        return;
    }
    ++t.count;
    if (t.iterations > 0 && t.count >= t.iterations) t.done = true;
    else t.armedAt = nowMs;
    // The timer stays in the list until the pass ends, so the callback may cancel it safely.
    t.fn(TimerEvent{t.count, t.id});
}

void TimerService::sweep() {
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->done; });
}

}  // namespace eng
