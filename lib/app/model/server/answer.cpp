#include "app/model/server/answer.hpp"

namespace app::model::server::answer {
namespace {

std::optional<std::string> sessidOf(const nlohmann::json& object) {
    auto it = object.find("sessid");
    if (it == object.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return std::nullopt;  // null, a list or a record names no session
}

}  // namespace

Decoded decode(bool transportError, int status, const std::string& body) {
    Decoded out;
    if (transportError || (body.empty() && status != 401)) {
        out.verdict = Verdict::retryLater;
        return out;
    }
    if (status == 401) {
        out.verdict = Verdict::reauthenticate;
        return out;
    }
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !(parsed.is_object() || parsed.is_array())) return out;
    if (parsed.is_object()) {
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
