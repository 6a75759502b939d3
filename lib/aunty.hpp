#pragma once
// The job queue: jobs run strictly one at a time, oldest first, each inside a task chain of its
// own, picked up by a repeating timer. A job finishes through NEXT or ERROR of its chain; both
// reach the same handler callback.
#include <deque>
#include <functional>
#include <memory>

#include "eng/timer.hpp"
#include "uncle.hpp"

namespace aunty {

class Aunty;
using AuntyPtr = std::shared_ptr<Aunty>;
using Job = uncle::Step;
/// Told each job's outcome: the first value it passed on (result or error), null when none.
using HandlerCallback = std::function<void(const nlohmann::json& value)>;
using EmptyCallback = std::function<void()>;

class Aunty : public std::enable_shared_from_this<Aunty> {
public:
    /// The queue's state; a ready-made one may be handed to create().
    struct Record {
        std::deque<Job> queue;  ///< back() is the oldest job
        eng::TimerId timerId = eng::noTimer;
        HandlerCallback handlerCallback;
        EmptyCallback emptyCallback;
        double interval = 3;  ///< ms between polls when start() is given none
        bool lock = false;    ///< a job is running
        bool idle = true;     ///< no job ran since the queue was last found empty
    };

    /// A stopped, empty queue; it polls with the current engine's timers once started.
    static AuntyPtr create();
    /// A queue whose state is the given record, unchanged.
    static AuntyPtr create(Record record);

    /// Queues the job after all waiting ones. An empty job logs and changes nothing.
    Aunty& add(Job job);
    /// Drops the waiting jobs and unlocks; a running job still reports when it finishes.
    Aunty& clear();
    /// (Re)starts polling every intervalMs (default: the record's interval), for ever.
    void start(double intervalMs = -1);
    /// Stops polling; waiting jobs stay queued.
    void stop();
    /// Sets the callback told each job's outcome. An empty callback logs and changes nothing.
    Aunty& setHandlerCallback(HandlerCallback fn);
    /// Sets the callback told when the queue runs dry after work. Empty: logs, changes nothing.
    Aunty& setEmptyCallback(EmptyCallback fn);

    const Record& record() const { return record_; }
    bool isRunning() const { return record_.timerId != eng::noTimer; }

private:
    explicit Aunty(Record record) : record_(std::move(record)) {}
    void poll();
    void runJob(Job job);

    Record record_;
    eng::TimerService* startedOn_ = nullptr;  // whose timer record_.timerId names
};

}  // namespace aunty
