// How the request model reads answers and drives the caller's chain: next step, error handler,
// re-authentication at once, retry after a pause, and the end of the retries.
#include <gtest/gtest.h>

#include "app/common/settings.hpp"
#include "app/model/server/answer.hpp"
#include "app/model/session.hpp"
#include "chain_fixture.hpp"

namespace {

using namespace servertest;
namespace answer = app::model::server::answer;
using answer::Verdict;

// The verdict depends on status as well as body: {"ok":1} means next at 200 but reauthenticate at
// 401. An empty 200 body counts as a passing failure and is retried, while a non-empty body that
// cannot be used is refused for good.
TEST(AnswerDecode, VerdictOfEachKindOfAnswer) {
    struct Case {
        const char* name;
        bool transportError;
        int status;
        const char* body;
        Verdict verdict;
    };
    const Case cases[] = {
        {"object", false, 200, R"({"ok":1})", Verdict::next},
        {"array", false, 200, "[1,2]", Verdict::next},
        {"invalid_grant", false, 200, R"({"error":"invalid_grant"})", Verdict::reauthenticate},
        {"401 whatever the body", false, 401, R"({"ok":1})", Verdict::reauthenticate},
        {"401 without body", false, 401, "", Verdict::reauthenticate},
        {"another error", false, 200, R"({"error":"banned"})", Verdict::refused},
        {"error that is no text", false, 200, R"({"error":{"code":5}})", Verdict::refused},
        {"not JSON", false, 200, "<html>busy</html>", Verdict::refused},
        {"cut-off JSON", false, 200, R"({"ok":)", Verdict::refused},
        {"a number", false, 200, "42", Verdict::refused},
        {"a string", false, 200, R"("text")", Verdict::refused},
        {"empty body", false, 200, "", Verdict::retryLater},
        {"transport failure", true, 0, "", Verdict::retryLater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = answer::decode(c.transportError, c.status, c.body);
        EXPECT_EQ(d.verdict, c.verdict);
        // The decoded value is compared for usable answers alone, because parsing bodies such as
        // "" or the HTML text here would throw.
        if (c.verdict == Verdict::next) {
            EXPECT_EQ(d.value, nlohmann::json::parse(c.body));
        }
    }
}

// A numeric sessid becomes text, so 77 is read as "77". A null one counts as absent, and an error
// answer yields none even when it carries a sessid.
TEST(AnswerDecode, SessidIsTakenFromObjectsOnly) {
    EXPECT_EQ(answer::decode(false, 200, R"({"sessid":"S9"})").sessid, "S9");
    EXPECT_EQ(answer::decode(false, 200, R"({"sessid":77})").sessid, "77");
    EXPECT_FALSE(answer::decode(false, 200, R"({"sessid":null})").sessid);
    EXPECT_FALSE(answer::decode(false, 200, R"({"error":"x","sessid":"S9"})").sessid);
}

using Answers = ServerTest;

TEST_F(Answers, UsableAnswerStartsTheNextStepWithTheDecodedObject) {
    server.setDefault({200, R"({"user":{"id":3}})"});
    ChainRun run = runChain(call("/user/login", "POST", {{"test", 1}}));
    ASSERT_EQ(run.nexts.size(), 1u);
    // The next step receives exactly one value, the whole decoded object, not its members as
    // separate values.
    EXPECT_EQ(run.nexts[0], (uncle::Values{nlohmann::json{{"user", {{"id", 3}}}}}));
    EXPECT_TRUE(run.errors.empty());
}

TEST_F(Answers, RefusedAnswersReachTheErrorHandlerWithoutMessage) {
    for (const char* body : {"not json at all", R"({"error":"maintenance"})"}) {
        SCOPED_TRACE(body);
        server.setDefault({200, body, "text/plain"});
        ChainRun run = runChain(call("/app/version", "GET"));
        ASSERT_EQ(run.errors.size(), 1u);
        // The handler is called with no values at all, which sets a refusal apart from running out
        // of retries, where it receives a text.
        EXPECT_TRUE(run.errors[0].empty());
        EXPECT_TRUE(run.nexts.empty());
    }
    EXPECT_EQ(server.seen().size(), 2u);  // refused answers are not retried
}

TEST_F(Answers, SessidChangesTheNextRequestsSessionButNotTheDatabase) {
    // One scripted reply answers the first request. The second gets the default "{}", which has no
    // sessid and so leaves "fresh" in place.
    server.script({{200, R"({"sessid":"fresh"})"}});
    runChain(call("/app/version", "GET"));
    runChain(call("/user/login", "POST", {{"test", 1}}));

    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    // The GET carries its parameters in the query, so a missing session_id is looked for there;
    // the POST carries them in its JSON body.
    EXPECT_EQ(seen[0].query.count("session_id"), 0u);
    EXPECT_EQ(nlohmann::json::parse(seen[1].body)["session_id"], "fresh");
    EXPECT_EQ(app::model::session::get().sessionId, "fresh");
    // A sessid from an answer lives in memory alone. The "session" row is written by another
    // route, session::storeSessionId.
    EXPECT_FALSE(oauthRow("session"));
}

TEST_F(Answers, RefusedSessionIsSentAgainAtOnceWithTheSameArguments) {
    struct Case {
        const char* name;
        Reply refusal;
    };
    const Case cases[] = {{"401", {401, "", "text/plain"}}, {"invalid_grant", {200, R"({"error":"invalid_grant"})"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one server and its record keeps growing, so the second case must count
        // from where the first ended.
        const std::size_t before = server.seen().size();
        // The refusal is scripted once and the success follows it, so a usable answer proves that
        // exactly one repeat was needed.
        server.script({c.refusal, {200, R"({"ok":true})"}});
        ChainRun run = runChain(call("/user/login", "POST", {{"test", 1}}));
        ASSERT_EQ(run.nexts.size(), 1u);
        EXPECT_EQ(run.nexts[0], (uncle::Values{nlohmann::json{{"ok", true}}}));
        // runChain notes a pause when a frame ends with no transfer pending and a later one
        // starts. An empty list therefore means the repeat went out in the frame that took the
        // refusal. The message, with its front(), is evaluated only if the check fails.
        EXPECT_TRUE(run.pauses.empty()) << "the retry waited " << run.pauses.front() << " ms";
        auto seen = server.seen();
        ASSERT_EQ(seen.size(), before + 2);
        EXPECT_EQ(seen[before].body, seen[before + 1].body);
    }
}

// Repeating at once still uses up the retry limit; otherwise a server that refuses every session
// would keep the chain sending without end.
TEST_F(Answers, RefusedSessionEveryTimeEndsOverTheLimit) {
    server.setDefault({401, "", "text/plain"});
    ChainRun run = runChain(call("/user/login", "POST", {{"test", 1}}));
    // runChain allows 3 retries by default, so the first send plus 3 repeats makes 4 requests.
    EXPECT_EQ(server.seen().size(), 4u);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], (uncle::Values{"Retry over limit. Abort..."}));
}

TEST_F(Answers, RefusedConnectionIsRetriedAfter200msAndTheFourthFailureEndsTheChain) {
    // The domain is replaced in globals, which the request model reads when it sends, so the
    // fixture's live server stays out of this test.
    app::common::globals().domain = refusedUrl("/");
    ChainRun run = runChain(call("/app/version", "GET"));
    ASSERT_EQ(run.pauses.size(), 3u);  // four sends, three pauses between them
    for (double pause : run.pauses) expectRetryPause(pause);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], (uncle::Values{"Retry over limit. Abort..."}));
    EXPECT_TRUE(run.nexts.empty());
}

TEST_F(Answers, TransportFailureThenAnswerGoesOn) {
    // The first send finds nothing listening; the retry goes to the live server.
    const std::string live = app::common::globals().domain;
    // Changing the domain between sends works because a retry runs the whole step again and the
    // address is built anew each time.
    app::common::globals().domain = refusedUrl("/");
    int sends = 0;
    ChainRun run = runChain([&](uncle::Uncle& chain, const uncle::Values&) {
        // The old count is compared: it is 0 on the first send, which keeps the refused address,
        // and 1 on the second, which switches to the live server.
        if (sends++ == 1) app::common::globals().domain = live;
        app::model::server::request("/app/version", "GET", chain);
    });
    EXPECT_EQ(sends, 2);
    ASSERT_EQ(run.pauses.size(), 1u);
    expectRetryPause(run.pauses[0]);
    EXPECT_EQ(run.nexts.size(), 1u);
}

TEST_F(Answers, ServerThatNeverAnswersTimesOutIntoTheRetryPath) {
    SilentPort silent;
    // Both time-outs are shortened so that two silent sends fit well within the 10 s that runChain
    // waits.
    app::common::settings::apply({{"httpConnectTimeoutMs", 300}, {"httpTimeoutMs", 300}});
    app::common::globals().domain = silent.url("/");
    // Time-outs run in real time, while the pauses in ChainRun are measured on the engine's clock,
    // so this needs a clock of its own.
    const auto started = std::chrono::steady_clock::now();
    ChainRun run = runChain(call("/app/version", "GET"), /*retryLimit=*/1);
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(run.pauses.size(), 1u);
    expectRetryPause(run.pauses[0]);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], (uncle::Values{"Retry over limit. Abort..."}));
    // Only a lower bound is checked, since the measured time also holds the retry pause and the 20
    // closing frames of runChain.
    EXPECT_GE(tookMs, 2 * 300);  // two sends, each waited out its time-out
}

}  // namespace
