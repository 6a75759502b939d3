/*
 * Exercises a chain of steps that pass values along through continuations. run() starts the first
 * queued step; a step moves on by invoking what NEXT() returns, fails through ERROR(), or starts
 * again through retry(), and a step that does none of these leaves the chain waiting. Steps leave
 * the queue as they start, so a second run() finds nothing unless new steps are added. The error
 * handler and the retry count belong to the chain and last beyond a single run. No engine or timer
 * is involved: each continuation does its work within the call.
 */
#include "uncle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using uncle::Continuation;
using uncle::Step;
using uncle::Uncle;
using uncle::UnclePtr;
using uncle::Values;

namespace {

// Compared with the whole captured output, so a second report or a missing line break fails the
// test too.
const std::string nonFunction = "[uncle] Uncle error: Non-function handler\n";

// A step that writes its name into the log and passes the values on unchanged.
Step passOn(std::vector<std::string>& log, std::string name) {
    // The log is held by reference and must outlive the chain. As the last step this is harmless,
    // since NEXT() on an empty queue gives a continuation that starts nothing.
    return [&log, name](Uncle& c, const Values& v) {
        log.push_back(name);
        c.NEXT()(v);
    };
}

// A step that only writes its name: the chain ends with it.
Step endHere(std::vector<std::string>& log, std::string name) {
    return [&log, name](Uncle&, const Values&) { log.push_back(name); };
}

// Keeps the values of each error and the chain that was passed to the handler, which tells an
// inner chain from an outer one. The handler captures this, so the sink must outlive the chain.
struct ErrorSink {
    std::vector<Values> seen;
    const Uncle* chain = nullptr;
    Step handler() {
        return [this](Uncle& c, const Values& v) {
            chain = &c;
            seen.push_back(v);
        };
    }
};

}  // namespace

TEST(Uncle, SynchronousStepsRunInOrderWithinRunAndPassValues) {
    std::vector<std::string> log;
    Values last;
    auto chain = Uncle::create();
    chain->firstDo([&](Uncle& c, const Values& v) {
             log.push_back("first:" + v.at(0).get<std::string>());
             c.NEXT()({v.at(1).get<int>() + 1, "x"});
         })
        .andThen(passOn(log, "second"))
        .andThen([&](Uncle&, const Values& v) { last = v; });
    // The first step turns 41 into 42 and swaps the order of the values; the second hands them on
    // untouched. All of it has happened when run() returns, so the checks can follow directly.
    chain->run({"go", 41});
    EXPECT_EQ(log, (std::vector<std::string>{"first:go", "second"}));
    EXPECT_EQ(last, (Values{42, "x"}));
    EXPECT_EQ(chain->queued(), 0u);
}

TEST(Uncle, RunWithoutStepsAndErrorWithoutHandlerDoNothing) {
    auto chain = Uncle::create();
    chain->run({1});
    chain->ERROR()({"ignored"});
    EXPECT_EQ(chain->queued(), 0u);
}

TEST(Uncle, FirstDoDiscardsEarlierSteps) {
    std::vector<std::string> log;
    auto chain = Uncle::create();
    // The step added before firstDo is dropped, so firstDo has to come first when a chain is
    // built.
    chain->andThen(endHere(log, "old")).firstDo(passOn(log, "new")).andThen(endHere(log, "after"));
    chain->run();
    EXPECT_EQ(log, (std::vector<std::string>{"new", "after"}));
}

TEST(Uncle, NonFunctionArgumentsOnlyReport) {
    struct Case {
        const char* name;
        void (*apply)(Uncle&);
        // Serves twice: as the queue length after the bad call, and as the number of errors after
        // run(). The one queued step always fails, so it gives one error if it survived and none
        // if firstDo removed it.
        std::size_t queuedAfter;
    };
    const Case cases[] = {
        {"firstDo empties the queue all the same", [](Uncle& c) { c.firstDo(Step()); }, 0},
        {"andThen queues nothing", [](Uncle& c) { c.andThen(Step()); }, 1},
        {"onError keeps the handler", [](Uncle& c) { c.onError(Step()); }, 1},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        ErrorSink errors;
        auto chain = Uncle::create();
        // The failing step and its handler are in place before the bad call, so the run afterwards
        // shows which of them the call disturbed.
        chain->andThen([](Uncle& c, const Values&) { c.ERROR()({"boom"}); }).onError(errors.handler());
        testing::internal::CaptureStderr();
        tc.apply(*chain);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), nonFunction);
        EXPECT_EQ(chain->queued(), tc.queuedAfter);
        chain->run();
        EXPECT_EQ(errors.seen.size(), tc.queuedAfter);  // the old handler still hears the step fail
    }
}

// NEXT() picks its step when it is called, but the queue loses a step only when the continuation
// is invoked. Taking and invoking therefore belong together; the two blocks show what happens when
// they are kept together and when they are split.
TEST(Uncle, ContinuationsTakeTheStepThatIsLastWhenNextIsCalled) {
    // Two NEXT calls, each invoked at once: two different steps start.
    {
        std::vector<std::string> log;
        auto chain = Uncle::create();
        chain->firstDo([](Uncle& c, const Values&) {
                 c.NEXT()();
                 c.NEXT()();
             })
            .andThen(endHere(log, "B"))
            .andThen(endHere(log, "C"))
            .andThen(endHere(log, "D"));
        chain->run();
        EXPECT_EQ(log, (std::vector<std::string>{"B", "C"}));
        EXPECT_EQ(chain->queued(), 1u);
    }
    // Two NEXT calls before either is invoked: the same step twice, and the one after it dropped.
    {
        std::vector<std::string> log;
        auto chain = Uncle::create();
        chain->firstDo([](Uncle& c, const Values&) {
                 // Both continuations pick B, as nothing has left the queue yet. first() removes B
                 // and runs it; second() removes C but runs B again, which leaves D.
                 Continuation first = c.NEXT();
                 Continuation second = c.NEXT();
                 first();
                 second();
             })
            .andThen(endHere(log, "B"))
            .andThen(endHere(log, "C"))
            .andThen(endHere(log, "D"));
        chain->run();
        EXPECT_EQ(log, (std::vector<std::string>{"B", "B"}));
        ASSERT_EQ(chain->queued(), 1u);
        chain->NEXT()();
        EXPECT_EQ(log.back(), "D");
    }
}

// The local pointer is gone when the block ends, so the continuation itself must share ownership
// of the chain. The log is declared outside because the step writes to it after the block.
TEST(Uncle, HeldContinuationKeepsTheChainAliveForALaterCallback) {
    std::vector<std::string> log;
    Continuation later;
    {
        auto chain = Uncle::create();
        chain->firstDo([&](Uncle& c, const Values&) { later = c.NEXT(); }).andThen([&](Uncle&, const Values& v) {
            log.push_back("done:" + v.at(0).get<std::string>());
        });
        chain->run();
    }
    EXPECT_TRUE(log.empty());
    later({"late"});
    EXPECT_EQ(log, (std::vector<std::string>{"done:late"}));
}

TEST(Uncle, AbortEmptiesTheQueueSoAWaitingStepEndsTheChain) {
    std::vector<std::string> log;
    UnclePtr held;
    auto chain = Uncle::create();
    // The step takes no continuation, so the chain stops here with the second step still queued.
    chain->firstDo([&](Uncle& c, const Values&) { held = c.shared_from_this(); }).andThen(endHere(log, "never"));
    chain->run();
    chain->abort()({"anything"});
    // After the abort NEXT() finds no step and its continuation does nothing, so code that still
    // holds the chain may go on calling it.
    held->NEXT()();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(chain->queued(), 0u);
}

TEST(Uncle, RetryLimitCountsOverTheChainsLife) {
    struct Case {
        int limit;
        int expectedRuns;  // of a step that always asks for a retry (stopped at 20 when unlimited)
        bool refused;
    };
    // A limit of 3 allows the first run and three retries, 4 runs in all, and the fourth request
    // is refused. Zero and negative limits mean no limit.
    const Case cases[] = {{3, 4, true}, {1, 2, true}, {0, 20, false}, {-2, 20, false}};
    for (const auto& tc : cases) {
        SCOPED_TRACE("limit " + std::to_string(tc.limit));
        ErrorSink errors;
        std::vector<Values> runs;
        auto chain = Uncle::create();
        chain->retryFor(tc.limit).onError(errors.handler());
        chain->firstDo([&](Uncle& c, const Values& v) {
            runs.push_back(v);
            // The cap is what ends the unlimited cases: the twentieth run asks for no retry.
            if (runs.size() < 20) c.retry()({"values given to the retry are ignored"});
        });
        chain->run({"original", 7});
        EXPECT_EQ(static_cast<int>(runs.size()), tc.expectedRuns);
        // Each retry replays the values the step first received, whatever is passed to the retry
        // continuation.
        for (const auto& v : runs) EXPECT_EQ(v, (Values{"original", 7}));
        if (tc.refused) {
            ASSERT_EQ(errors.seen.size(), 1u);
            EXPECT_EQ(errors.seen[0], (Values{"Retry over limit. Abort..."}));
            EXPECT_EQ(errors.chain, chain.get());
        } else {
            EXPECT_TRUE(errors.seen.empty());
        }
    }
}

TEST(Uncle, RetriedStepGoesOnWithTheStepAfterIt) {
    std::vector<std::string> log;
    int attempts = 0;
    auto chain = Uncle::create();
    chain->firstDo(passOn(log, "A"))
        .andThen([&](Uncle& c, const Values& v) {
            log.push_back("flaky");
            // Two retries and then NEXT: the step runs three times, while A is not repeated and C
            // keeps its place in the queue.
            if (++attempts < 3) c.retry()();
            else c.NEXT()(v);
        })
        .andThen(endHere(log, "C"));
    chain->run();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "flaky", "flaky", "flaky", "C"}));
}

TEST(Uncle, RetryUsesUpACountWhenNothingRunsIt) {
    // Before any step has started there is nothing to redo, and the retry still counts; so does
    // one that is prepared and never invoked.
    ErrorSink errors;
    int runs = 0;
    auto chain = Uncle::create();
    // Both counts are spent without a single repeat: one by the retry before any step has run, one
    // by the continuation that is never invoked.
    chain->retryFor(2).onError(errors.handler());
    chain->retry()();
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0], (Values{"Nothing to redo..."}));
    chain->firstDo([&](Uncle& c, const Values&) {
        ++runs;
        // The count goes up when retry() is called, not when its result is invoked, so this brings
        // it to 2 of 2.
        if (runs == 1) (void)c.retry();  // prepared, never run
        else c.retry()();
    });
    chain->run();
    chain->run();  // the queue is empty: nothing starts
    // Replacing the steps does not reset the count, so the new step's first retry is already over
    // the limit.
    chain->firstDo([&](Uncle& c, const Values&) { c.retry()(); });
    chain->run();
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(errors.seen.size(), 2u);
    EXPECT_EQ(errors.seen[1], (Values{"Retry over limit. Abort..."}));
}

TEST(Uncle, InnerChainHandsResultsAndFailuresToTheOuterChain) {
    for (bool innerFails : {false, true}) {
        SCOPED_TRACE(innerFails ? "inner fails" : "inner succeeds");
        ErrorSink errors;
        Values outerGot;
        auto outer = Uncle::create();
        outer->onError(errors.handler());
        outer
            ->firstDo([&](Uncle& o, const Values& v) {
                auto inner = Uncle::create();
                // die() passes the inner chain's failure to the outer chain's handler, which is
                // then called with the outer chain, not the inner.
                inner->onError(o.die());
                inner->firstDo([&](Uncle& i, const Values& iv) {
                    if (innerFails) i.ERROR()({"inner failed", iv.at(0)});
                    else i.NEXT()({iv.at(0).get<int>() * 10});
                });
                // resume() serves as the inner chain's last step and starts the outer chain's next
                // one: 4 becomes 40 inside and reaches outerGot.
                inner->andThen(o.resume());
                inner->run(v);
            })
            .andThen([&](Uncle&, const Values& v) { outerGot = v; });
        outer->run({4});
        if (innerFails) {
            EXPECT_TRUE(outerGot.empty());
            ASSERT_EQ(errors.seen.size(), 1u);
            EXPECT_EQ(errors.seen[0], (Values{"inner failed", 4}));
            EXPECT_EQ(errors.chain, outer.get());
        } else {
            EXPECT_EQ(outerGot, (Values{40}));
            EXPECT_TRUE(errors.seen.empty());
        }
    }
}

TEST(Uncle, ResumeWithNoOuterStepLeftIsANonFunction) {
    std::vector<std::string> log;
    auto outer = Uncle::create();
    std::string captured;
    outer->firstDo([&](Uncle& o, const Values&) {
        auto inner = Uncle::create();
        inner->firstDo(passOn(log, "inner"));
        testing::internal::CaptureStderr();
        // With nothing queued behind the outer step, resume() yields an empty step. andThen
        // reports it at once, which is why the capture surrounds this call and not the run.
        inner->andThen(o.resume());
        captured = testing::internal::GetCapturedStderr();
        inner->run();
    });
    outer->run();
    EXPECT_EQ(captured, nonFunction);
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
}

TEST(Uncle, ReadyMadeRecordBecomesTheChainsState) {
    Uncle::Record record;
    record.retryCount = 5;
    // Count and limit are equal, so the next retry is one too many. No step has run either, yet
    // the message is about the limit: that check comes before the one for something to redo.
    record.retryLimit = 5;
    ErrorSink errors;
    record.errorHandler = errors.handler();
    auto chain = Uncle::create(std::move(record));
    chain->retry()();
    ASSERT_EQ(errors.seen.size(), 1u);
    EXPECT_EQ(errors.seen[0], (Values{"Retry over limit. Abort..."}));
}
