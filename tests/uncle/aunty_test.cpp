/*
 * Drives a job queue frame by frame and checks what it reports. Once started, the queue polls on
 * an engine timer: a tick starts the oldest job if none holds the lock, and the job reports by
 * invoking its NEXT or ERROR continuation, which also frees the lock. A later tick that finds no
 * jobs after work calls the empty callback. The tests therefore count frames, and a job that
 * finishes at once costs exactly one.
 */
#include "aunty.hpp"

#include <gtest/gtest.h>

#include "support/headless.hpp"

#include <string>
#include <vector>

using aunty::Aunty;
using aunty::AuntyPtr;
using uncle::Continuation;
using uncle::Uncle;
using uncle::Values;

namespace {

// A fresh engine already inside its first frame; each tick is one more frame of 1000/60 ms.
struct Frames {
    testsupport::Headless headless;
    Frames() { headless.engine().runFrames(1); }
    void tick(int n = 1) { headless.engine().runFrames(n); }
    std::size_t pendingTimers() { return headless.engine().timers().pendingCount(); }
};

// The callbacks capture this, so an Outcomes has to outlive the queue it is attached to; the tests
// declare it first.
struct Outcomes {
    std::vector<nlohmann::json> values;
    int empties = 0;
    void attach(Aunty& q) {
        q.setHandlerCallback([this](const nlohmann::json& v) { values.push_back(v); });
        q.setEmptyCallback([this] { ++empties; });
    }
};

aunty::Job succeedWith(nlohmann::json v) {
    return [v](Uncle& c, const Values&) { c.NEXT()({v}); };
}

// Two values go to ERROR, yet the handler receives a single one: the tests expect v, the first.
aunty::Job failWith(nlohmann::json v) {
    return [v](Uncle& c, const Values&) { c.ERROR()({v, "more"}); };
}

// A job that waits until the test hands back its continuation.
aunty::Job waitIn(Continuation& slot) {
    // NEXT is taken but not invoked, so the lock stays held. The slot is captured by reference and
    // must outlive the job.
    return [&slot](Uncle& c, const Values&) { slot = c.NEXT(); };
}

}  // namespace

TEST(Aunty, RunsJobsOldestFirstOnePerTickReportingSuccessAndFailureAlike) {
    Frames f;
    Outcomes out;
    auto q = Aunty::create();
    out.attach(*q);
    q->add(succeedWith("a")).add(failWith("err")).add(succeedWith("c"));
    q->start();
    f.tick();
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"a"}));
    f.tick(2);
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"a", "err", "c"}));
    EXPECT_EQ(out.empties, 0);
    // Running dry is noticed on the tick after the last job, not on the tick that ran it.
    f.tick();
    EXPECT_EQ(out.empties, 1);
}

TEST(Aunty, EmptyCallbackOnlyOnceEachTimeTheQueueRunsDryAfterWork) {
    Frames f;
    Outcomes out;
    auto q = Aunty::create();
    out.attach(*q);
    q->start();
    f.tick(5);
    EXPECT_EQ(out.empties, 0);  // started empty: no work yet
    q->add(succeedWith(1));
    f.tick(5);
    EXPECT_EQ(out.empties, 1);
    // Two jobs added together make one busy stretch, so the count rises by 1, not 2.
    q->add(succeedWith(2)).add(succeedWith(3));
    f.tick(6);
    EXPECT_EQ(out.empties, 2);
    EXPECT_EQ(out.values.size(), 3u);
}

TEST(Aunty, AJobThatWaitsHoldsBackTheNext) {
    Frames f;
    Outcomes out;
    Continuation first;
    auto q = Aunty::create();
    out.attach(*q);
    q->add(waitIn(first)).add(succeedWith("second"));
    q->start();
    f.tick(10);
    EXPECT_TRUE(out.values.empty());
    EXPECT_TRUE(q->record().lock);
    // The report arrives inside this call, without a tick; only the start of the next job waits
    // for one.
    first({"first"});
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"first"}));
    f.tick();
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"first", "second"}));
}

TEST(Aunty, ClearWhileAJobRunsLetsTheNextStartAndTheOldOneStillReports) {
    Frames f;
    Outcomes out;
    Continuation old, next;
    auto q = Aunty::create();
    out.attach(*q);
    q->add(waitIn(old)).add(succeedWith("dropped"));
    q->start();
    f.tick();
    // Clearing drops the queued job and frees the lock, but the continuation already handed out
    // stays valid.
    q->clear();
    EXPECT_FALSE(q->record().lock);
    EXPECT_TRUE(q->record().idle);
    q->add(waitIn(next));
    f.tick();
    EXPECT_TRUE(q->record().lock);  // the new job runs although the old has not finished
    // The late report frees the lock even though the newer job has not finished.
    old({"old"});
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"old"}));
    EXPECT_FALSE(q->record().lock);
    next({"new"});
    f.tick(3);
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"old", "new"}));
}

TEST(Aunty, StopKeepsJobsAndStartWithAnIntervalResumes) {
    Frames f;
    Outcomes out;
    auto q = Aunty::create();
    out.attach(*q);
    q->add(succeedWith(1));
    q->start();
    q->stop();
    f.tick(5);
    EXPECT_TRUE(out.values.empty());
    EXPECT_FALSE(q->isRunning());
    // Five frames make 83.3 ms, short of the interval; six make 100 ms.
    q->start(100);  // every 100 ms: the sixth frame
    f.tick(5);
    EXPECT_TRUE(out.values.empty());
    f.tick();
    EXPECT_EQ(out.values.size(), 1u);
    q->start(100);  // restarting replaces the timer rather than adding one
    EXPECT_EQ(f.pendingTimers(), 1u);
}

TEST(Aunty, NonFunctionArgumentsReportAndChangeNothing) {
    Frames f;
    Outcomes out;
    auto q = Aunty::create();
    out.attach(*q);
    testing::internal::CaptureStderr();
    q->add({}).setHandlerCallback({}).setEmptyCallback({});
    const std::string line = "[aunty] Aunty error: Non-function handler\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line + line);
    EXPECT_TRUE(q->record().queue.empty());
    // Both callbacks attached earlier must have survived the empty ones, or neither this value nor
    // the empty count would show up.
    q->add(succeedWith("kept"));
    q->start();
    f.tick(2);
    EXPECT_EQ(out.values, (std::vector<nlohmann::json>{"kept"}));
    EXPECT_EQ(out.empties, 1);
}

// The timer must not own the queue: if it did, the queue would live on and one timer would still
// be pending after the tick.
TEST(Aunty, PollingTimerEndsItselfOnceTheQueueIsGone) {
    Frames f;
    {
        auto q = Aunty::create();
        q->start();
    }
    f.tick();
    EXPECT_EQ(f.pendingTimers(), 0u);
}
