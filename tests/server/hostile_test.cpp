// A server that is hostile or broken: answers nested beyond reason, redirects that would carry
// the request token elsewhere or turn a POST into a GET, bodies too large (plain or packed), plain
// http to another machine, and time-out settings out of range.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "app/common/settings.hpp"
#include "app/model/server/answer.hpp"
#include "chain_fixture.hpp"
#include "eng/net.hpp"
#include "support/headless.hpp"

namespace {

using namespace servertest;
namespace answer = app::model::server::answer;
namespace settings = app::common::settings;

// Puts depth openers before core and as many closers after it: nested(2, "[", "]", "1") gives
// "[[1]]".
std::string nested(int depth, const std::string& open, const std::string& close, const std::string& core) {
    std::string text;
    // The depth is widened before multiplying. For 100,000 objects this reserves 100,000 * (5 + 1)
    // + 1 = 600,001 bytes in one go.
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + core.size());
    for (int i = 0; i < depth; ++i) text += open;
    text += core;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// The limit is inclusive: MAX_DEPTH levels pass and one more is refused. The closed cases are
// well-formed JSON, so depth alone can be the reason for refusing them. Running out of stack would
// end the whole test program rather than fail one check.
TEST(AnswerDecode, NestingBeyondTheLimitIsRefusedWithoutExhaustingTheStack) {
    const struct {
        const char* what;
        std::string body;
        answer::Verdict verdict;
    } cases[] = {
        {"100,000 arrays", nested(100000, "[", "]", ""), answer::Verdict::refused},
        {"100,000 objects", nested(100000, "{\"a\":", "}", "1"), answer::Verdict::refused},
        {"unclosed arrays", std::string(100000, '['), answer::Verdict::refused},
        {"just over the limit", nested(answer::MAX_DEPTH + 1, "[", "]", ""), answer::Verdict::refused},
        {"at the limit", nested(answer::MAX_DEPTH, "[", "]", "1"), answer::Verdict::next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto decoded = answer::decode(false, 200, c.body);
        EXPECT_EQ(decoded.verdict, c.verdict);
    }
}

TEST(AnswerDecode, ARedirectIsRefused) {
    // The body "{}" would be usable at status 200, so the status alone causes the refusal here.
    for (int status : {301, 302, 303, 307, 308})
        EXPECT_EQ(answer::decode(false, status, "{}").verdict, answer::Verdict::refused) << status;
}

using Hostile = ServerTest;

TEST_F(Hostile, ARedirectNeverTakesTheTokenElsewhereNorHangsThePost) {
    // Clients that follow redirects repeat the POST with its body on 307 but commonly switch to
    // GET on 302, so both kinds are tried.
    for (int status : {307, 302}) {
        SCOPED_TRACE(status);
        // A second server on its own port counts as another origin. It is new in each round, so
        // its record starts empty, while the fixture's server needs the count taken below.
        FakeServer elsewhere;
        const std::size_t before = server.seen().size();
        // The script holds the redirect alone. A repeated request would get the default "{}" and
        // start the next step, which the checks below would notice.
        server.script({{status, "", "text/plain", {{"Location", elsewhere.url("/steal")}}}});
        ChainRun run = runChain(call("/user/login", "POST", {{"a", 1}}));
        EXPECT_EQ(run.errors.size(), 1u);
        EXPECT_TRUE(run.nexts.empty());
        EXPECT_TRUE(elsewhere.seen().empty()) << "followed to another origin";
        EXPECT_EQ(server.seen().size(), before + 1) << "a refused answer is not sent again";
    }
}

TEST_F(Hostile, PlainHttpIsOnlyForThisMachine) {
    // Scheme and host are tried in capitals too, since neither is case-sensitive in a URL. A
    // private network address still counts as another machine, while localhost by name is allowed.
    const struct {
        std::string url;
        bool refused;
    } cases[] = {
        {"http://example.com/api", true},
        {"http://10.0.0.1/api", true},
        {"HTTP://Example.COM/api", true},
        {server.url("/ok"), false},
        {"http://localhost:" + std::to_string(testsupport::closedPort()) + "/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<eng::HttpResponse> got;
        engine().http().request(eng::HttpRequest::get(c.url), [&](const eng::HttpResponse& r) { got = r; });
        // Frames must be driven for the callback to run; 600 rounds of 5 ms give it at least 3 s.
        for (int i = 0; i < 600 && !got; ++i) {
            engine().runFrames(1);
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(got);
        // The closed localhost port fails as well, but as a refused connection, so the message
        // text has to tell the two kinds of failure apart.
        const bool saysPlainHttp = got->errorMessage.find("plain http") != std::string::npos;
        EXPECT_EQ(saysPlainHttp, c.refused) << got->errorMessage;
    }
}

// A gzip stream of that many zero bytes, made by the system's gzip.
std::string gzipOfZeros(std::size_t bytes) {
    // The process id in the name keeps test programs running at the same time from overwriting
    // each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("mipotafu-zeros-" + std::to_string(::getpid()) + ".gz");
    const std::string command = "head -c " + std::to_string(bytes) + " /dev/zero | gzip -c > '" + file.string() + "'";
    std::string packed;
    // If the command fails the result stays empty, which the caller must check before using it.
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(file, std::ios::binary);
        packed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove(file);
    return packed;
}

TEST_F(Hostile, AnswersLargerThanTheCapEndAsErrors) {
    const std::string packed = gzipOfZeros(8 * 1024 * 1024);
    ASSERT_FALSE(packed.empty());
    // The packed form has to be far below the 1 MiB cap, so that the error can come only from the
    // unpacked size of 8 MiB.
    ASSERT_LT(packed.size(), 64u * 1024);
    const struct {
        const char* what;
        Reply reply;
        bool tooLarge;
    } cases[] = {
        {"2 MB plain", {200, std::string(2 * 1024 * 1024, 'x'), "text/plain"}, true},
        {"8 MB packed into a small gzip", {200, packed, "application/json", {{"Content-Encoding", "gzip"}}}, true},
        {"just under the cap", {200, std::string(1024 * 1024 - 1, 'x'), "text/plain"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setDefault(c.reply);
        eng::HttpRequest req = eng::HttpRequest::get(server.url("/big"));
        // The cap is 1,048,576 bytes, the number the error message must quote. The largest
        // accepted body here is one byte shorter, at 1,048,575.
        req.maxBodyBytes = 1024 * 1024;
        std::optional<eng::HttpResponse> got;
        engine().http().request(req, [&](const eng::HttpResponse& r) { got = r; });
        for (int i = 0; i < 2000 && !got; ++i) {
            engine().runFrames(1);
            if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->isError, c.tooLarge) << got->errorMessage;
        if (c.tooLarge) {
            EXPECT_NE(got->errorMessage.find("larger than 1048576 bytes"), std::string::npos) << got->errorMessage;
            // An answer over the cap delivers no partial body, so a caller cannot mistake the
            // first part for the whole.
            EXPECT_TRUE(got->body.empty());
        } else {
            EXPECT_EQ(got->body.size(), 1024u * 1024 - 1);
        }
    }
}

TEST(Settings, OutOfRangeNumbersKeepTheDefaultAndSayWhichKey) {
    testsupport::Headless game;  // the settings belong to a running game
    // 4294967296003 is 1000 * 2^32 + 3, so cutting it to 32 bits would leave a plausible 3; the
    // range must be checked before narrowing. 1e300 does the same duty for a floating-point number
    // that fits no integer type.
    const struct {
        const char* key;
        nlohmann::json value;
    } cases[] = {
        {"httpTimeoutMs", 0},
        {"httpTimeoutMs", -1},
        {"httpTimeoutMs", 4294967296003LL},
        {"httpConnectTimeoutMs", 0},
        {"httpConnectTimeoutMs", 1e300},
        {"httpMaxBodyBytes", 0},
        {"httpMaxBodyBytes", -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // Starting each case from the defaults keeps a value accepted by mistake in one case from
        // becoming the baseline of the next.
        settings::reset();
        const settings::Settings defaults = settings::get();
        testing::internal::CaptureStderr();
        settings::apply({{c.key, c.value}});
        const std::string said = testing::internal::GetCapturedStderr();
        // All three settings are compared whichever key was given, so a bad value must not spill
        // into a neighbouring setting either.
        EXPECT_EQ(settings::get().httpTimeoutMs, defaults.httpTimeoutMs);
        EXPECT_EQ(settings::get().httpConnectTimeoutMs, defaults.httpConnectTimeoutMs);
        EXPECT_EQ(settings::get().httpMaxBodyBytes, defaults.httpMaxBodyBytes);
        EXPECT_NE(said.find(c.key), std::string::npos) << said;
        // One line break means one message per rejected key, with nothing else written to stderr
        // by apply.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    settings::reset();
    // Values within range still get through, two keys in one call, so the checks above cannot be
    // met by ignoring everything.
    settings::apply({{"httpTimeoutMs", 2500}, {"httpMaxBodyBytes", 65536}});
    EXPECT_EQ(settings::get().httpTimeoutMs, 2500);
    EXPECT_EQ(settings::get().httpMaxBodyBytes, 65536);
    settings::reset();
}

}  // namespace
