/*
 * Sorts the outcome of one transfer into a verdict and, for a usable answer, hands over the parsed
 * value and any session id in it. decode tests in a fixed order: redirect, missing answer, 401,
 * syntax, error field. Decoded starts out as refused, so a return that sets no verdict is a
 * refusal.
 */
#include "app/model/server/answer.hpp"

namespace app::model::server::answer {
namespace {

std::optional<std::string> sessidOf(const nlohmann::json& object) {
    auto it = object.find("sessid");
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    // A numeric id is passed on as its JSON text, so 42 becomes "42".
    if (it->is_number()) return it->dump();
    return std::nullopt;  // null, a list or a record names no session
}

}  // namespace

Decoded decode(bool transportError, int status, const std::string& body) {
    Decoded out;
    if (!transportError && status >= 300 && status < 400) return out;  // redirects are not followed
    // An empty 401 has to get past this test, or it would wait for the pause instead of being sent
    // again at once.
    if (transportError || (body.empty() && status != 401)) {
        out.verdict = Verdict::retryLater;
        return out;
    }
    if (status == 401) {
        out.verdict = Verdict::reauthenticate;
        return out;
    }
    bool tooDeep = false;
    auto limitDepth = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        using Event = nlohmann::json::parse_event_t;
        // depth is 0 for the outermost bracket: 64 nested arrays open at depths 0 to 63 and pass,
        // while a 65th opens at 64 and is refused.
        if ((event == Event::object_start || event == Event::array_start) && depth >= MAX_DEPTH) tooDeep = true;
        return !tooDeep;
    };
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json parsed = nlohmann::json::parse(body, limitDepth, false);
    if (tooDeep || parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) return out;
    if (parsed.is_object()) {
        // The key alone decides: {"error": null} is refused too.
        if (auto error = parsed.find("error"); error != parsed.end()) {
            if (*error == "invalid_grant") out.verdict = Verdict::reauthenticate;
            return out;
        }
        out.sessid = sessidOf(parsed);
    }
    out.verdict = Verdict::next;
    out.value = std::move(parsed);
    return out;
}

}  // namespace app::model::server::answer
