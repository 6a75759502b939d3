#include "aunty.hpp"

#include "eng/engine.hpp"
#include "eng/log.hpp"

namespace aunty {

namespace {

void reportNonFunction() { eng::logLine("aunty", "Aunty error: Non-function handler"); }

}  // namespace

AuntyPtr Aunty::create() { return create(Record{}); }

AuntyPtr Aunty::create(Record record) { return AuntyPtr(new Aunty(std::move(record))); }

Aunty& Aunty::add(Job job) {
    if (!job) {
        reportNonFunction();
        return *this;
    }
    record_.queue.push_front(std::move(job));
    return *this;
}

Aunty& Aunty::clear() {
    record_.queue.clear();
    record_.lock = false;
    record_.idle = true;
    return *this;
}

void Aunty::start(double intervalMs) {
    stop();
    const double every = intervalMs >= 0 ? intervalMs : record_.interval;
    eng::TimerService& service = eng::current().timers();
    startedOn_ = &service;
    // The timer holds the queue weakly and ends itself once the queue is gone.
    record_.timerId = service.performWithDelay(
        every,
        [weak = weak_from_this(), &service](const eng::TimerEvent& e) {
            if (auto self = weak.lock()) {
                self->poll();
            } else {
                service.cancel(e.id);
            }
        },
        0);
}

void Aunty::stop() {
    if (record_.timerId == eng::noTimer) return;
    // A queue that outlived its engine must not cancel a stranger's timer of the same id.
    if (eng::hasCurrent() && &eng::current().timers() == startedOn_) eng::current().timers().cancel(record_.timerId);
    record_.timerId = eng::noTimer;
    startedOn_ = nullptr;
}

Aunty& Aunty::setHandlerCallback(HandlerCallback fn) {
    if (!fn) {
        reportNonFunction();
        return *this;
    }
    record_.handlerCallback = std::move(fn);
    return *this;
}

Aunty& Aunty::setEmptyCallback(EmptyCallback fn) {
    if (!fn) {
        reportNonFunction();
        return *this;
    }
    record_.emptyCallback = std::move(fn);
    return *this;
}

void Aunty::poll() {
    if (record_.lock) return;
    if (record_.queue.empty()) {
        if (!record_.idle && record_.emptyCallback) record_.emptyCallback();
        record_.idle = true;
        return;
    }
    Job job = std::move(record_.queue.back());
    record_.queue.pop_back();
    record_.lock = true;
    record_.idle = false;
    runJob(std::move(job));
}

void Aunty::runJob(Job job) {
    // Success and failure end the same way: the outcome to the callback, then unlock. A job that
    // was cleared away while running still does this when it ends.
    uncle::Step finish = [weak = weak_from_this()](uncle::Uncle&, const uncle::Values& values) {
        auto self = weak.lock();
        if (!self) return;
        if (self->record_.handlerCallback) self->record_.handlerCallback(values.empty() ? nlohmann::json() : values[0]);
        self->record_.lock = false;
    };
    auto chain = uncle::Uncle::create();
    chain->firstDo(std::move(job)).andThen(finish).onError(finish);
    chain->run();
}

}  // namespace aunty
