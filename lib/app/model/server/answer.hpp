#pragma once
// How the request model reads one answer of the game server. Pure: no engine, no chain, so it
// can be fuzzed and tested on its own.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app::model::server::answer {

/// Deepest nesting of arrays and objects an answer may have; the game's answers are a few levels
/// deep, and a deeper one is refused before anything walks it recursively.
inline constexpr int MAX_DEPTH = 64;

enum class Verdict {
    next,            ///< a usable answer: the chain goes on with it
    reauthenticate,  ///< HTTP 401 or "invalid_grant": send the step again at once
    refused,         ///< any other answer: the chain's error handler, without a message
    retryLater,      ///< no answer at all: send the step again after a pause
};

struct Decoded {
    Verdict verdict = Verdict::refused;
    nlohmann::json value;                 ///< the decoded object or array when verdict is next
    std::optional<std::string> sessid;    ///< a new session id that the answer carries
};

/// Reads a transfer's outcome. 401 re-authenticates whatever the body says; a body that is not
/// a JSON object or array, nested deeper than MAX_DEPTH, a redirect (3xx), or one with an
/// "error" other than "invalid_grant", is refused; a transport failure or an empty body is
/// retried later.
Decoded decode(bool transportError, int status, const std::string& body);

}  // namespace app::model::server::answer
