// The version check and the login against the game server.
#include <gtest/gtest.h>

#include "app/model/server/app.hpp"
#include "app/model/server/user.hpp"
#include "app/model/session.hpp"
#include "chain_fixture.hpp"

namespace {

using namespace servertest;
namespace version_check = app::model::server::app;
namespace login = app::model::server::user;

using VersionLogin = ServerTest;

// Runs the version check and the login as chain steps against a fake game server and compares what
// was sent with what is stored. The status from a version answer decides where later requests go,
// and the uuid from one login is sent with the next, so the order of runs within a test matters.
// State is read from the global cache and from the stored server-uuid row. queryValue gives a
// visible marker for an absent parameter, so a mismatch prints plainly and the end iterator is not
// dereferenced.
std::string queryValue(const Seen& s, const std::string& key) {
    auto it = s.query.find(key);
    return it == s.query.end() ? "<absent>" : it->second;
}

TEST_F(VersionLogin, VersionSendsThePlatformFlags) {
    struct Case {
        const char* platform;
        const char* ios;
        const char* aos;
    };
    // Exactly one of the two flags is "1" in each case; desktop falls on the aos side together
    // with android.
    for (const Case c : {Case{"ios", "1", "0"}, Case{"android", "0", "1"}, Case{"desktop", "0", "1"}}) {
        SCOPED_TRACE(c.platform);
        engine().native().setPlatform(c.platform);
        ChainRun run = runChain(version_check::version);
        ASSERT_EQ(run.nexts.size(), 1u);
        // The server keeps the requests of the earlier rounds, so the current one is the last.
        const Seen s = server.seen().back();
        EXPECT_EQ(s.path, "//app/version");
        EXPECT_EQ(queryValue(s, "api_version"), "102");
        EXPECT_EQ(queryValue(s, "ios_version"), c.ios);
        EXPECT_EQ(queryValue(s, "aos_version"), c.aos);
    }
}

TEST_F(VersionLogin, StatusIsStoredAndReviewModeMovesLaterRequestsToTheReviewServer) {
    FakeServer review;
    app::common::settings::apply({{"reviewDomain", review.url("/")}});
    server.setDefault({200, R"({"status":1})"});
    ChainRun first = runChain(version_check::version);
    ASSERT_EQ(first.nexts.size(), 1u);
    EXPECT_EQ(first.nexts[0], (uncle::Values{nlohmann::json{{"status", 1}}}));  // resumed with the answer
    EXPECT_EQ(app::common::globals().cache.app.status, version_check::STATUS_MAINTENANCE);
    EXPECT_FALSE(version_check::isAm());

    server.setDefault({200, R"({"status":3})"});
    runChain(version_check::version);
    EXPECT_EQ(app::common::globals().cache.app.status, version_check::STATUS_APPLEMODE);
    EXPECT_TRUE(version_check::isAm());

    runChain(login::login);
    runChain(version_check::version);
    // These two are the version checks made before the switch. The one that brought status 3 still
    // went to the main server, since the mode is known only once its answer is in.
    EXPECT_EQ(server.seen().size(), 2u);
    auto atReview = review.seen();
    ASSERT_EQ(atReview.size(), 2u);
    EXPECT_EQ(atReview[0].path, "//user/login");
    EXPECT_EQ(atReview[1].path, "//app/version");
}

TEST_F(VersionLogin, VersionFailureReachesTheCallersErrorHandler) {
    // An "error" field makes the answer a failure although the HTTP status is 200.
    server.setDefault({200, R"({"error":"down"})"});
    // A value set beforehand shows that a failed check leaves the earlier status alone.
    app::common::globals().cache.app.status = 2;
    ChainRun run = runChain(version_check::version);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_TRUE(run.nexts.empty());
    EXPECT_EQ(app::common::globals().cache.app.status, 2);
}

TEST_F(VersionLogin, LoginKeepsTheUserAndSendsItsUuidNextTime) {
    server.setDefault({200, R"({"user":{"uuid":"U-1","name":"mipo"}})"});
    ChainRun run = runChain(login::login);
    ASSERT_EQ(run.nexts.size(), 1u);
    EXPECT_EQ(app::common::globals().cache.user, (nlohmann::json{{"uuid", "U-1"}, {"name", "mipo"}}));
    EXPECT_EQ(oauthRow("server-uuid"), "U-1");

    runChain(login::login);
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(seen[0].body), (nlohmann::json{{"req", {{"test", 1}}}}));  // first login: no uuid
    EXPECT_EQ(nlohmann::json::parse(seen[1].body)["req"], (nlohmann::json{{"test", 1}, {"uuid", "U-1"}}));
}

TEST_F(VersionLogin, LoginAnswerWithoutUserChangesNothingAndStillResumes) {
    app::model::session::storeServerUUId("OLD");
    app::common::globals().cache.user = {{"uuid", "OLD"}};
    // The user is missing in the first body and is a string instead of an object in the second.
    // Neither may overwrite the cached user or the stored uuid, yet the chain gets the answer as
    // it came.
    for (const char* body : {R"({"ok":true})", R"({"user":"not a record"})"}) {
        SCOPED_TRACE(body);
        server.setDefault({200, body});
        ChainRun run = runChain(login::login);
        ASSERT_EQ(run.nexts.size(), 1u);
        EXPECT_EQ(run.nexts[0], (uncle::Values{nlohmann::json::parse(body)}));
        EXPECT_EQ(app::common::globals().cache.user, (nlohmann::json{{"uuid", "OLD"}}));
        EXPECT_EQ(oauthRow("server-uuid"), "OLD");
    }
}

TEST_F(VersionLogin, OperationAsTheLastStepEndsQuietly) {
    server.setDefault({200, R"({"status":2})"});
    // The chain is built by hand with the operation as its only step, so there is no further step
    // to resume.
    auto chain = uncle::Uncle::create();
    chain->firstDo(version_check::version);
    testing::internal::CaptureStderr();
    chain->run();
    // The test lets go of its handle before the answer is in, so the request has to finish without
    // it.
    chain.reset();
    // Runs frames until no request is pending. With 5000 rounds of at least 1 ms, it waits five
    // seconds or more before giving up, so a lost answer fails the checks below instead of hanging
    // the test.
    for (int i = 0; i < 5000 && engine().http().pending() > 0; ++i) {
        engine().runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(app::common::globals().cache.app.status, 2);
    EXPECT_EQ(log.find("Non-function"), std::string::npos) << log;
}

}  // namespace
