#pragma once
// The request model: sends a request for the step of a task chain that is running, adds the
// session id, decodes the answer and drives that chain: its next step on a usable answer, its
// error handler on a refused one, a retry at once after 401 or "invalid_grant", and a retry
// after a pause when nothing came back.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "uncle.hpp"

namespace app::model::server {

/// Pause before a step whose transfer failed is sent again.
inline constexpr double RETRY_DELAY_MS = 200;

/// Sends path with the method for the running step of chain. POST wraps params as {"req":
/// params, "session_id": id}; GET and DELETE add "session_id" to params (both only when a
/// session id is known). An answer's "sessid" replaces the session id in memory. The chain
/// goes on exactly once: NEXT with the decoded answer, ERROR with no values, or retry (whose
/// over-limit report "Retry over limit. Abort..." reaches the error handler). A method the
/// transport does not send reports "Unsupported request method" through ERROR.
void request(const std::string& path, const std::string& method, uncle::Uncle& chain,
             const nlohmann::json& params = nlohmann::json::object());

/// Sends chain's failed step again at once (after a refusal of the session), through a chain of
/// its own whose errors reach chain's error handler. Counts against chain's retry limit.
void retryNow(uncle::Uncle& chain);
/// Sends chain's failed step again after RETRY_DELAY_MS (nothing came back). The retry is
/// counted now, when the pause starts.
void retryLater(uncle::Uncle& chain);

/// Runs steps as a chain of their own whose errors reach caller's error handler and whose last
/// values start caller's next step (when caller has one left).
void runNested(uncle::Uncle& caller, std::vector<uncle::Step> steps);

}  // namespace app::model::server
