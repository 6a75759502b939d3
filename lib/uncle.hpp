#pragma once
// The task chain: steps run one after another, each deciding when and with which values the next
// starts, and failures go to one error handler as values. Chains nest (resume/die) and a failed
// step can be re-run a bounded number of times (retry). A chain lives as long as a continuation
// of it is held, so a step may wait on any callback.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace uncle {

class Uncle;
using UnclePtr = std::shared_ptr<Uncle>;
using Values = std::vector<nlohmann::json>;
/// A step, and also the shape of an error handler: the chain first, then the values.
using Step = std::function<void(Uncle& chain, const Values& values)>;

/// What NEXT, ERROR, abort and retry give: call it (now or later) with the values to pass on.
class Continuation {
public:
    Continuation() = default;
    explicit Continuation(std::function<void(const Values&)> fn) : fn_(std::move(fn)) {}
    void operator()(const Values& values = {}) const {
        if (fn_) fn_(values);
    }

private:
    std::function<void(const Values&)> fn_;
};

class Uncle : public std::enable_shared_from_this<Uncle> {
public:
    /// The chain's state; a ready-made one may be handed to create().
    struct Record {
        std::deque<Step> queue;  ///< back() is the next step to run
        Step errorHandler;
        int retryCount = 0;  ///< retries granted over the chain's whole life
        int retryLimit = 3;  ///< <= 0: no limit
        std::function<void()> retryStash;  ///< re-runs the last started step with its values
    };

    /// A new chain with no steps, no handler and a retry limit of 3.
    static UnclePtr create();
    /// A chain whose state is the given record, unchanged.
    static UnclePtr create(Record record);

    /// Empties the queue, then queues the step first. An empty step only logs (queue stays empty).
    Uncle& firstDo(Step step);
    /// Queues the step after all queued ones. An empty step logs and queues nothing.
    Uncle& andThen(Step step);
    /// Sets the error handler. An empty handler logs and leaves the old one.
    Uncle& onError(Step handler);
    /// Sets the retry limit; 0 or less means retries are never refused.
    Uncle& retryFor(int limit);
    /// Starts the chain: NEXT() called with the values. Nothing happens without steps.
    void run(const Values& values = {});

    /// Continuation to the step that is next now; when called it re-arms retry, removes the
    /// queue's last step (whatever is last then) and runs the chosen step. No step: does nothing.
    Continuation NEXT();
    /// Continuation calling the error handler set now with this chain and the values; does
    /// nothing without a handler.
    Continuation ERROR();
    /// NEXT as a step of an inner chain (the inner chain argument is ignored). Empty when no
    /// step is left.
    Step resume();
    /// ERROR as the error handler of an inner chain (the inner chain argument is ignored).
    Step die();
    /// Continuation that empties the queue, whatever it is called with.
    Continuation abort();
    /// Grants a retry now (counting it) or refuses it, and gives what carries that out: re-running
    /// the last started step with its first values, or reporting "Retry over limit. Abort..." or
    /// "Nothing to redo..." through ERROR.
    Continuation retry();

    const Record& record() const { return record_; }
    std::size_t queued() const { return record_.queue.size(); }

private:
    explicit Uncle(Record record) : record_(std::move(record)) {}
    Continuation continuationTo(Step step);
    Record record_;
};

}  // namespace uncle
