/*
 * Moves named numeric properties of display objects over time. to() and from() both go through
 * add(), which appends a Tween; update() then advances the unpaused ones once per call and writes
 * the values through the target's property pointers. Ending or cancelling only sets done, and
 * sweep() erases such entries later. While updating_ is set nothing may be erased, because
 * callbacks run in the middle of the loop over the list.
 */
#include "eng/transition.hpp"

#include <algorithm>
#include <utility>

#include "eng/engine.hpp"
#include "eng/log.hpp"

namespace eng {

namespace {
// Frame times are sums of 1000/60 and paused spans shift them: a transition due "exactly now"
// must not linger one frame short of its end on rounding.
constexpr double dueSlackMs = 1e-6;
}  // namespace

struct TransitionService::Tween {
    struct Prop {
        std::string name;
        double start = 0;
        double end = 0;
    };
    TransitionId id = noTransition;
    // Weak, so a running transition does not keep its object alive; advance() ends the tween once
    // the object is gone.
    WeakObject target;
    const DisplayObject* targetKey = nullptr;  // identity only, for cancelAllOf
    std::vector<Prop> props;
    TransitionOptions opts;
    bool startsKnown = false;  // from(): start values were fixed by the caller
    double createdAt = 0;      // shifted forward by the time spent paused
    double pausedAt = 0;
    bool paused = false;
    bool started = false;
    bool done = false;

    double beginsAt() const { return createdAt + opts.delay; }
};

TransitionService::TransitionService(Engine& engine) : engine_(engine) {}

TransitionService::~TransitionService() = default;

TransitionId TransitionService::to(ObjectPtr target, PropertyList props, TransitionOptions opts) {
    return add(std::move(target), std::move(props), std::move(opts), false);
}

TransitionId TransitionService::from(ObjectPtr target, PropertyList props, TransitionOptions opts) {
    return add(std::move(target), std::move(props), std::move(opts), true);
}

TransitionId TransitionService::add(ObjectPtr target, PropertyList props, TransitionOptions opts,
                                    bool reversed) {
    if (!target) {
        logLine("transition", "transition without a target ignored");
        return noTransition;
    }
    auto t = std::make_unique<Tween>();
    // Ids only grow and entries are only appended, which is the order find() needs for its binary
    // search.
    t->id = nextId_++;
    t->targetKey = target.get();
    t->target = target;
    if (!opts.easing) opts.easing = easing::linear;
    opts.time = std::max(0.0, opts.time);
    opts.delay = std::max(0.0, opts.delay);
    t->opts = std::move(opts);
    t->createdAt = engine_.now();
    t->startsKnown = reversed;
    for (auto& [name, value] : props) {
        double* p = target->property(name);
        if (!p) {
            logLine("transition", "unknown property '" + name + "' of " +
                                      (target->name.empty() ? std::string("an object") : target->name));
            // Only this property is dropped. The tween is still added, so it runs its time and
            // calls its callbacks even with no property left.
            continue;
        }
        if (reversed) {
            // Jump to the given values now, so a delayed "from" never shows the end state first.
            t->props.push_back({name, value, *p});
            *p = value;
        } else {
            // The 0 is a placeholder; advance() reads the real start value when the delay is over.
            t->props.push_back({name, 0, value});
        }
    }
    TransitionId id = t->id;
    tweens_.push_back(std::move(t));
    return id;
}

TransitionService::Tween* TransitionService::find(TransitionId id) {
    return const_cast<Tween*>(std::as_const(*this).find(id));
}

const TransitionService::Tween* TransitionService::find(TransitionId id) const {
    // Appended in id order and erased in place: the list stays sorted by id.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const std::unique_ptr<Tween>& t, TransitionId key) { return t->id < key; });
    // A finished or cancelled tween counts as absent even before sweep() has erased it.
    if (it == tweens_.end() || (*it)->id != id || (*it)->done) return nullptr;
    return it->get();
}

void TransitionService::cancel(TransitionId id) {
    if (Tween* t = find(id)) t->done = true;
    // During update() the mark is enough: erasing here would shift the entries under its index,
    // and update() sweeps when its loop is over.
    if (!updating_) sweep();
}

void TransitionService::cancel(const std::vector<TransitionId>& ids) {
    for (TransitionId id : ids)
        if (Tween* t = find(id)) t->done = true;
    if (!updating_) sweep();
}

void TransitionService::cancelAllOf(const DisplayObject* target) {
    if (!target) return;
    for (auto& t : tweens_)
        if (t->targetKey == target) t->done = true;
    if (!updating_) sweep();
}

void TransitionService::cancelAll() {
    for (auto& t : tweens_) t->done = true;
    if (!updating_) sweep();
}

bool TransitionService::pause(TransitionId id) {
    Tween* t = find(id);
    if (!t || t->paused) return false;
    t->paused = true;
    t->pausedAt = engine_.now();
    return true;
}

bool TransitionService::resume(TransitionId id) {
    Tween* t = find(id);
    if (!t || !t->paused) return false;
    t->paused = false;
    // Moving the creation time by the pause keeps the remaining delay or run time. Created at 1000
    // with a delay of 200, paused at 1100 and resumed at 1600, it now counts from 1500 and begins
    // at 1700, still 100 ms away.
    t->createdAt += engine_.now() - t->pausedAt;
    return true;
}

void TransitionService::pauseAll() {
    // pause() refuses tweens that are already paused, so their first pausedAt stays. resumeAll()
    // makes no such distinction and also wakes tweens that were paused one by one.
    for (auto& t : tweens_) pause(t->id);
}

void TransitionService::resumeAll() {
    for (auto& t : tweens_) resume(t->id);
}

bool TransitionService::isActive(TransitionId id) const { return find(id) != nullptr; }

std::size_t TransitionService::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void TransitionService::update(double nowMs) {
    struct UpdatingScope {
        bool& flag;
        explicit UpdatingScope(bool& f) : flag(f) { flag = true; }
        ~UpdatingScope() { flag = false; }
    };
    {
        UpdatingScope scope(updating_);
        // Transitions started by a callback (a chained onComplete) begin with the next frame.
        const std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Refers to the Tween itself and not to its slot in the list: a callback may append
            // and make the vector reallocate, but the object behind the unique_ptr stays where it
            // is.
            Tween& t = *tweens_[i];
            if (!t.done && !t.paused) advance(t, nowMs);
        }
    }
    sweep();
}

void TransitionService::advance(Tween& t, double nowMs) {
    // The strong pointer also keeps the object alive through the callbacks below, even if one of
    // them removes it.
    ObjectPtr target = t.target.lock();
    if (!target || target->isRemoved()) {
        t.done = true;
        return;
    }
    if (nowMs + dueSlackMs < t.beginsAt()) return;
    if (!t.started) {
        t.started = true;
        // Start values are read at the first due frame and not in add(), so changes made to the
        // object during the delay are picked up.
        if (!t.startsKnown)
            for (auto& p : t.props)
                if (double* v = target->property(p.name)) p.start = *v;
        if (t.opts.onStart) {
            t.opts.onStart(*target);
            if (t.done) return;  // cancelled by its own onStart
        }
    }
    const double elapsed = nowMs - t.beginsAt();
    // A time of 0 is finished at once, so the division below never sees a zero. With a time of
    // 500, 250 ms in, progress is 0.5, and a linear move from 0 to 100 writes 50.
    const bool finished = elapsed + dueSlackMs >= t.opts.time;
    const double progress = finished ? 1 : elapsed / t.opts.time;
    // The slack can let a tween begin a hair early with a slightly negative elapsed time, hence
    // the lower clamp. The eased result is not clamped, so back curves can overshoot.
    const double eased = t.opts.easing(std::clamp(progress, 0.0, 1.0));
    for (const auto& p : t.props) {
        double* v = target->property(p.name);
        if (!v) continue;
        // The last frame writes the target itself: start + (end - start) * 1 can miss it by an ulp.
        *v = finished ? p.end : p.start + (p.end - p.start) * eased;
    }
    if (!finished) return;
    // Set before the callback, so that inside onComplete this id already counts as inactive.
    t.done = true;
    if (t.opts.onComplete) t.opts.onComplete(*target);
}

void TransitionService::sweep() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

}  // namespace eng
