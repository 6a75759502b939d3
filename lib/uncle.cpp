/*
 * Runs steps one after another, each deciding for itself when the chain moves on by calling a
 * continuation. The back of the queue is the next step. Continuations own the chain, so it lives
 * for as long as a waiting step holds one.
 */
#include "uncle.hpp"

#include "eng/log.hpp"

namespace uncle {

namespace {

void reportNonFunction() { eng::logLine("uncle", "Uncle error: Non-function handler"); }

}  // namespace

UnclePtr Uncle::create() { return create(Record{}); }

UnclePtr Uncle::create(Record record) { return UnclePtr(new Uncle(std::move(record))); }

Uncle& Uncle::firstDo(Step step) {
    // Only waiting steps are dropped; the error handler and the retry count stay. An empty step
    // therefore leaves an empty queue.
    record_.queue.clear();
    return andThen(std::move(step));
}

Uncle& Uncle::andThen(Step step) {
    if (!step) {
        reportNonFunction();
        return *this;
    }
    // Added at the front, taken from the back: firstDo(A).andThen(B) gives [B, A], and A runs
    // first.
    record_.queue.push_front(std::move(step));
    return *this;
}

Uncle& Uncle::onError(Step handler) {
    if (!handler) {
        reportNonFunction();
        return *this;
    }
    record_.errorHandler = std::move(handler);
    return *this;
}

Uncle& Uncle::retryFor(int limit) {
    record_.retryLimit = limit;
    return *this;
}

void Uncle::run(const Values& values) { NEXT()(values); }

Continuation Uncle::continuationTo(Step step) {
    // The chain is kept alive by the continuation: a step may hold it while it waits.
    return Continuation([self = shared_from_this(), step = std::move(step)](const Values& values) {
        // Saved before the step runs, so the step can retry itself with the same values. The
        // reference is weak because the chain stores the stash, and a strong one would keep the
        // chain alive for ever.
        self->record_.retryStash = [weak = std::weak_ptr<Uncle>(self), step, values] {
            if (auto chain = weak.lock()) step(*chain, values);
        };
        // Removed before the step runs, so NEXT() called inside it finds the following step. The
        // queue may have been cleared since the continuation was made.
        if (!self->record_.queue.empty()) self->record_.queue.pop_back();
        step(*self, values);
    });
}

Continuation Uncle::NEXT() {
    if (record_.queue.empty()) return Continuation();
    // Only looks at the step; it leaves the queue when the continuation is called.
    return continuationTo(record_.queue.back());
}

Continuation Uncle::ERROR() {
    if (!record_.errorHandler) return Continuation();
    return Continuation([self = shared_from_this(), handler = record_.errorHandler](const Values& values) {
        handler(*self, values);
    });
}

Step Uncle::resume() {
    if (record_.queue.empty()) return Step();
    Continuation next = NEXT();
    // Ignores the chain it is given, so this chain goes on even when the step runs inside another.
    return [next](Uncle&, const Values& values) { next(values); };
}

Step Uncle::die() {
    Continuation error = ERROR();
    return [error](Uncle&, const Values& values) { error(values); };
}

Continuation Uncle::abort() {
    // A continuation made earlier still runs its step.
    return Continuation([self = shared_from_this()](const Values&) { self->record_.queue.clear(); });
}

Continuation Uncle::retry() {
    const int limit = record_.retryLimit;
    // Attempts are counted when retry() is called, not when its result is. With a limit of 2, the
    // third call finds 2 >= 2 and leads to the error handler; a limit of 0 or less never stops.
    if (limit > 0 && record_.retryCount >= limit) {
        Continuation error = ERROR();
        return Continuation([error](const Values&) { error({"Retry over limit. Abort..."}); });
    }
    ++record_.retryCount;
    if (!record_.retryStash) {
        Continuation error = ERROR();
        return Continuation([error](const Values&) { error({"Nothing to redo..."}); });
    }
    // The stash is taken now: a step started after this call is not the one being retried.
    return Continuation([self = shared_from_this(), stash = record_.retryStash](const Values&) { stash(); });
}

}  // namespace uncle
