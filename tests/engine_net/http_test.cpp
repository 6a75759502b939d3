/*
 * Tests the HTTP client against servers on the loopback interface, so no outside network is
 * needed. A request is started with request(), and its completion is called from a later engine
 * frame, which is why the tests keep running frames until an answer has come. HttpTest holds the
 * engine and that waiting loop, while LoopbackServer answers on its own thread and notes what it
 * received under a lock. Silent and closed ports supply the transport failures.
 */
#include "eng/net.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "support/headless.hpp"
#include "support/loopback_http.hpp"

namespace {

// Whether libcurl was in the process before any test ran, as it would be if it were linked.
const bool curlLoadedAtStart = [] {
    // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads it.
    // A handle found this way still adds a reference, hence the dlclose(). This runs during static
    // initialization, because asking later could find a library that an earlier test's request had
    // brought in.
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}();

using testsupport::closedPort;
using testsupport::SilentPort;

// What the loopback server saw of the last request.
struct Seen {
    // token is the X-Kelto-Request-Hash header.
    std::string method, body, token, contentType;
};

// An HTTP server on a free loopback port, running on its own thread for the test's lifetime.
class LoopbackServer {
public:
    std::string url(const std::string& path) const { return server_.url(path); }
    // Returns a copy made under the lock, since the server thread may write the original at any
    // time.
    Seen seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void routes(httplib::Server& server) {
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hi there", "text/plain");
        });
        // Answers late, so that a request to it is surely still running when a quick one ends.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // The cancel test sleeps 600 ms to outlast this delay; change the two together.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Recorded before the handler returns and the reply goes out, so a test that has
                // its answer can rely on seen() being filled in.
                std::lock_guard lock(mutex_);
                seen_ = {req.method, req.body, req.get_header_value("X-Kelto-Request-Hash"),
                         req.get_header_value("Content-Type")};
            }
            // Not the usual 200, so the test can tell that the status really comes from the reply.
            res.status = 201;
            res.set_content("{\"ok\":true}", "application/json");
        });
    }

    // Built before server_, so the lock and the record exist by the time a handler can run.
    std::mutex mutex_;
    Seen seen_;
    // Last, so that it stops serving before what its handlers touch is gone.
    testsupport::LoopbackHttpServer server_{[this](httplib::Server& s) { routes(s); }};
};

class HttpTest : public testing::Test {
protected:
    testsupport::Headless headless;
    eng::Http& http() { return headless.engine().http(); }

    // Headless frames take no wall time, so frames are driven until the network has answered.
    void runUntil(const std::function<bool()>& done) {
        // A steady clock, so a change of the system time can neither stretch nor cut the 10 s
        // limit.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            headless.engine().runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT returns from this helper only, not from the test that called it. That is
        // why callers of fetch() check the optional before they use it.
        ASSERT_TRUE(done()) << "no answer within 10 s";
    }

    std::optional<eng::HttpResponse> fetch(eng::HttpRequest req) {
        std::optional<eng::HttpResponse> got;
        // The completion runs inside runUntil()'s frames, on this thread, so got needs no lock.
        http().request(std::move(req), [&](const eng::HttpResponse& r) { got = r; });
        runUntil([&] { return got.has_value(); });
        return got;
    }
};

}  // namespace

TEST_F(HttpTest, GetAnswersOnALaterFrameWithStatusBodyAndHeaders) {
    LoopbackServer server;
    int calls = 0;
    eng::HttpResponse got;
    EXPECT_FALSE(curlLoadedAtStart) << "libcurl is linked: its TLS libraries load with every start";
    // Frames alone must not start the client; it reports started as soon as the first request()
    // returns.
    headless.engine().runFrames(2);
    EXPECT_FALSE(http().started());  // nor set up, for a session that never goes online
    http().request(eng::HttpRequest::get(server.url("/hello")), [&](const eng::HttpResponse& r) {
        ++calls;
        got = r;
    });
    EXPECT_TRUE(http().started());
    EXPECT_EQ(calls, 0);  // never from inside request()
    EXPECT_EQ(http().pending(), 1u);
    runUntil([&] { return calls > 0; });
    // Extra frames after the answer, so that a completion called twice would show in the count.
    headless.engine().runFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(http().pending(), 0u);
    EXPECT_FALSE(got.isError);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, "hi there");
    // Looks for one name and value pair among all the headers, as the server may add others of its
    // own.
    auto header = std::find(got.headers.begin(), got.headers.end(), std::pair<std::string, std::string>{"X-Test", "yes"});
    EXPECT_NE(header, got.headers.end());
}

TEST_F(HttpTest, PostSendsItsBodyAndHeaders) {
    LoopbackServer server;
    const std::string body = "{\"req\":{\"test\":1},\"session_id\":\"s\"}";
    auto got = fetch(eng::HttpRequest::post(
        server.url("/echo"), body, {{"Content-Type", "application/json"}, {"X-Kelto-Request-Hash", "0123abcd"}}));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isError);
    EXPECT_EQ(got->status, 201);
    EXPECT_EQ(got->body, "{\"ok\":true}");
    Seen seen = server.seen();
    EXPECT_EQ(seen.method, "POST");
    // The body has to arrive byte for byte, not merely as equal JSON.
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.token, "0123abcd");
    EXPECT_EQ(seen.contentType, "application/json");
}

TEST_F(HttpTest, HttpErrorStatusIsAnAnswerNotATransportFailure) {
    LoopbackServer server;
    // No route matches this path, so the server itself replies 404. isError stays false because an
    // answer did arrive; callers must look at status as well.
    auto got = fetch(eng::HttpRequest::get(server.url("/missing")));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isError);
    EXPECT_EQ(got->status, 404);
}

TEST_F(HttpTest, TransportFailuresCompleteWithStatusZero) {
    SilentPort silent;
    struct Case {
        const char* name;
        eng::HttpRequest req;
    };
    auto refused = eng::HttpRequest::get("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    auto timedOut = eng::HttpRequest::get("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    // Far below the 10 s that runUntil() allows, so the request's own time-out is what ends the
    // wait.
    timedOut.timeoutMs = 200;
    // Names a local file, not a web address. It must fail like the others, with an empty body, so
    // no file content comes back through the client.
    auto notWeb = eng::HttpRequest::get("file:///etc/hostname");
    const Case cases[] = {{"refused", refused}, {"time-out", timedOut}, {"not http", notWeb}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        auto got = fetch(tc.req);
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->isError);
        EXPECT_EQ(got->status, 0);
        EXPECT_FALSE(got->errorMessage.empty());
        EXPECT_TRUE(got->body.empty());
    }
}

TEST_F(HttpTest, CancelledRequestNeverCompletes) {
    SilentPort silent;
    LoopbackServer server;
    int silentCalls = 0, laterCalls = 0;
    bool firstDone = false;
    auto waiting = http().request(eng::HttpRequest::get("http://127.0.0.1:" + std::to_string(silent.port()) + "/"),
                                  [&](const eng::HttpResponse&) { ++silentCalls; });
    // Cancelled before any frame has run. The id is then forgotten, so a second cancel returns
    // false.
    EXPECT_TRUE(http().cancel(waiting));
    EXPECT_FALSE(http().cancel(waiting));
    // A completion may cancel another request, whether or not that one has finished already.
    eng::HttpRequestId second = 0;
    http().request(eng::HttpRequest::get(server.url("/hello")), [&](const eng::HttpResponse&) {
        firstDone = true;
        http().cancel(second);
    });
    // Takes 500 ms to answer, so it is normally still in flight when the quick request completes
    // and cancels it.
    second = http().request(eng::HttpRequest::get(server.url("/slow")), [&](const eng::HttpResponse&) { ++laterCalls; });
    runUntil([&] { return firstDone; });
    headless.engine().runFrames(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the slow answer has come by now
    // Frames run after the late answer is due give a wrongly kept completion its chance to show;
    // laterCalls must still be 0.
    headless.engine().runFrames(5);
    EXPECT_EQ(silentCalls, 0);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(http().pending(), 0u);
}

TEST_F(HttpTest, CompletionMayStartTheNextRequest) {
    LoopbackServer server;
    std::vector<int> statuses;
    http().request(eng::HttpRequest::get(server.url("/hello")), [&](const eng::HttpResponse& r) {
        statuses.push_back(r.status);
        // Started from inside a completion, while the client is handing out answers. The second
        // request must survive that and finish on a later frame, giving 200 and then 404.
        http().request(eng::HttpRequest::get(server.url("/missing")), [&](const eng::HttpResponse& r2) { statuses.push_back(r2.status); });
    });
    runUntil([&] { return statuses.size() == 2; });
    EXPECT_EQ(statuses, (std::vector<int>{200, 404}));
}
