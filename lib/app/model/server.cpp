/*
 * Carries one request of a task chain to the transport and turns its outcome into the chain's next
 * move. request wraps the parameters, and onAnswer has the body decoded and then calls NEXT, ERROR
 * or one of the two retries. The session id is shared state: wrap reads it anew for each request
 * and onAnswer may replace it. runNested lets one step be built from several smaller ones.
 */
#include "app/model/server.hpp"

#include <memory>

#include "app/datasource/server.hpp"
#include "app/model/server/answer.hpp"
#include "app/model/session.hpp"
#include "eng/engine.hpp"
#include "eng/timer.hpp"

namespace app::model::server {
namespace {

namespace transport = ::app::datasource::server;

// With session id "abc" and params {"test": 1}, POST gives {"req": {"test": 1}, "session_id":
// "abc"}; the other methods give {"test": 1, "session_id": "abc"}.
nlohmann::json wrap(const std::string& method, const nlohmann::json& params) {
    const std::string& sessionId = session::get().sessionId;
    if (method == "POST") {
        nlohmann::json body = {{"req", params.is_null() ? nlohmann::json::object() : params}};
        if (!sessionId.empty()) body["session_id"] = sessionId;
        return body;
    }
    // A query needs names for its values, so params that are a list, a plain value or null give
    // way to an empty object.
    nlohmann::json query = params.is_object() ? params : nlohmann::json::object();
    if (!sessionId.empty()) query["session_id"] = sessionId;
    return query;
}

void onAnswer(const uncle::UnclePtr& chain, const transport::Outcome& outcome) {
    answer::Decoded decoded = answer::decode(outcome.isError, outcome.status, outcome.body);
    switch (decoded.verdict) {
        case answer::Verdict::next:
            // Stored before NEXT runs, so that a request made by the following step already
            // carries the new id.
            if (decoded.sessid) session::setSessionIdInMemory(*decoded.sessid);
        {
            uncle::Values values;
            values.push_back(std::move(decoded.value));  // moved: a copy would walk it once more
            chain->NEXT()(values);
        }
            break;
        case answer::Verdict::reauthenticate:
            retryNow(*chain);
            break;
        case answer::Verdict::refused:
            chain->ERROR()();
            break;
        case answer::Verdict::retryLater:
            retryLater(*chain);
            break;
    }
}

}  // namespace

void retryNow(uncle::Uncle& chain) {
    // A step that fetches a fresh session would go in front of the retry; the server has none yet.
    auto again = uncle::Uncle::create();
    // The lambda holds the chain by shared pointer, because a plain reference would not keep it
    // alive until the inner step runs.
    auto caller = chain.shared_from_this();
    again->onError(chain.die())
        .firstDo([caller](uncle::Uncle&, const uncle::Values&) { caller->retry()(); });
    again->run();
}

void retryLater(uncle::Uncle& chain) {
    uncle::Continuation resend = chain.retry();
    eng::current().timers().performWithDelay(RETRY_DELAY_MS, [resend](const eng::TimerEvent&) { resend(); });
}

void runNested(uncle::Uncle& caller, std::vector<uncle::Step> steps) {
    auto inner = uncle::Uncle::create();
    inner->onError(caller.die());
    for (auto& step : steps) inner->andThen(std::move(step));
    // Queued behind the given steps, caller's continuation receives the values of the last of them
    // directly.
    if (uncle::Step next = caller.resume()) inner->andThen(std::move(next));
    inner->run();
}

void request(const std::string& path, const std::string& method, uncle::Uncle& chain, const nlohmann::json& params) {
    // The callback can outlive this call, so it shares ownership of the chain. The chain must
    // therefore already be held by a shared pointer.
    auto self = chain.shared_from_this();
    // The transport calls back once; the flag keeps a second call from moving the chain again.
    auto answered = std::make_shared<bool>(false);
    auto done = [self, answered](const transport::Outcome& outcome) {
        if (*answered) return;
        *answered = true;
        onAnswer(self, outcome);
    };
    if (!transport::request(path, method, done, wrap(method, params)))
        chain.ERROR()({"Unsupported request method " + method});
}

}  // namespace app::model::server
