// What goes over the wire: the POST body and headers, the GET query and the value escaping.
#include <gtest/gtest.h>

#include "app/datasource/server.hpp"
#include "app/model/session.hpp"
#include "chain_fixture.hpp"

namespace {

using namespace servertest;
namespace transport = app::datasource::server;

// Pins down the text that leaves the client, first from the escaping functions alone and then as
// whole requests received by the fake server. The Escape tests call the transport directly, while
// the Wire tests send through call and runChain and read the target, headers and body back from
// server.seen. Parameters travel as JSON under "req" for POST and as an escaped query for GET and
// DELETE, and a session id set in memory is added to both forms.
TEST(Escape, KeepsTheFormSetAndPercentEncodesEveryOtherByte) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Escaping works on the UTF-8 bytes: "é" is two bytes and gives two escapes, while each kana
    // is three bytes and gives three. A space becomes "+", so a real plus sign has to become "%2B"
    // to stay distinct from it.
    const Case cases[] = {
        {"a b", "a+b"},
        {"&", "%26"},
        {"~*", "~*"},
        {"AZaz09!'()*._~-", "AZaz09!'()*._~-"},
        {"+=/?:#%\"", "%2B%3D%2F%3F%3A%23%25%22"},
        {"\n\t", "%0A%09"},
        {"é", "%C3%A9"},
        {"みぽ", "%E3%81%BF%E3%81%BD"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(transport::escape(c.in), c.out) << c.in;
}

TEST(Escape, NumbersAreDecimalText) {
    EXPECT_EQ(transport::escapeValue(3), "3");
    EXPECT_EQ(transport::escapeValue(-7), "-7");
    EXPECT_EQ(transport::escapeValue(2.5), "2.5");
    EXPECT_EQ(transport::escapeValue(4.0), "4");
    // Large values are written out in full, never with an exponent, and a whole double such as 4.0
    // loses its fraction.
    EXPECT_EQ(transport::escapeValue(1e20), "100000000000000000000");
    EXPECT_EQ(transport::escapeValue(0.000125), "0.000125");
    EXPECT_EQ(transport::escapeValue(true), "true");
}

TEST(Escape, ListValuesGiveOnePairPerElementInOrder) {
    // The key is repeated for each element, and the order 3, "a b", 1 shows that the list is
    // neither sorted nor grouped by type.
    EXPECT_EQ(transport::formEncode({{"id", {3, "a b", 1}}}), "id=3&id=a+b&id=1");
    EXPECT_EQ(transport::formEncode(nlohmann::json::object()), "");
}

using Wire = ServerTest;

TEST_F(Wire, PostSendsReqAndSessionIdWithTheThreeHeaders) {
    app::model::session::setSessionIdInMemory("S-1");
    const nlohmann::json params = {{"test", 1}, {"name", "みぽ"}};
    ChainRun run = runChain(call("/user/login", "POST", params));
    ASSERT_EQ(run.nexts.size(), 1u);

    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "//user/login");  // base URL ends in "/", the path starts with one
    // Both sides are compared as parsed JSON, so the order of the keys in the body does not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(seen[0].body), (nlohmann::json{{"req", params}, {"session_id", "S-1"}}));
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    EXPECT_EQ(seen[0].header("Content-Length"), std::to_string(seen[0].body.size()));
    EXPECT_GT(seen[0].body.size(), seen[0].body.find("みぽ") + 2);  // counts bytes, not characters
    EXPECT_EQ(seen[0].header("X-Kelto-Request-Hash"), kToken);
}

TEST_F(Wire, PostWithoutSessionSendsOnlyReq) {
    runChain(call("/user/login", "POST", {{"test", 1}}));
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    // Without a session the key is left out altogether, not sent as null or as an empty string.
    EXPECT_EQ(nlohmann::json::parse(seen[0].body), (nlohmann::json{{"req", {{"test", 1}}}}));
}

TEST_F(Wire, GetWithoutParametersStillEndsInAQuestionMark) {
    runChain(call("/app/version", "GET"));
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    // The target is the raw request text, so the bare question mark shows here but not in the
    // path.
    EXPECT_EQ(seen[0].target, "//app/version?");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[0].header("X-Kelto-Request-Hash"), "");
}

TEST_F(Wire, GetAndDeleteSendEscapedQueryWithSessionId) {
    // The space shows that the session id is escaped like the parameters: "S 2" is sent as "S+2".
    app::model::session::setSessionIdInMemory("S 2");
    for (const char* method : {"GET", "DELETE"}) {
        SCOPED_TRACE(method);
        runChain(call("/items", method, {{"q", "a b&c~*"}, {"ids", {1, 2}}, {"x", 2.5}}));
        auto seen = server.seen();
        ASSERT_FALSE(seen.empty());
        const Seen& last = seen.back();
        EXPECT_EQ(last.method, method);
        const std::string& t = last.target;
        // Each piece is looked up on its own, which leaves the order of the parameters open; only
        // the two ids must stand together and in order.
        EXPECT_NE(t.find("q=a+b%26c~*"), std::string::npos) << t;
        EXPECT_NE(t.find("ids=1&ids=2"), std::string::npos) << t;
        EXPECT_NE(t.find("x=2.5"), std::string::npos) << t;
        EXPECT_NE(t.find("session_id=S+2"), std::string::npos) << t;
        EXPECT_EQ(last.query.count("ids"), 2u);
        EXPECT_EQ(last.query.find("q")->second, "a b&c~*");  // the server reads back what was meant
    }
}

TEST_F(Wire, OtherMethodsSendNothingAndReachTheErrorHandler) {
    ChainRun run = runChain(call("/user/login", "PUT", {{"test", 1}}));
    // The method is refused before anything is sent, and the error names it.
    EXPECT_TRUE(server.seen().empty());
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], (uncle::Values{"Unsupported request method PUT"}));
    EXPECT_TRUE(run.nexts.empty());
}

TEST_F(Wire, DebugDumpShowsTheRequestButMasksTheToken) {
    app::common::globals().DEBUG = true;
    // Capturing starts before the run because the dump is written while the request is being made.
    testing::internal::CaptureStderr();
    runChain(call("/user/login", "POST", {{"test", 1}}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("//user/login"), std::string::npos) << log;
    EXPECT_NE(log.find("X-Kelto-Request-Hash: ********************************"), std::string::npos) << log;
    // The whole log is searched, so the token may not turn up in another line of the dump either.
    EXPECT_EQ(log.find(kToken), std::string::npos) << log;
}

}  // namespace
