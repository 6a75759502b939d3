#pragma once
// The game server's transport: one HTTP request from a path, a method and a parameter map.
// POST bodies are JSON and carry the request token; GET and DELETE send the parameters as a
// form-encoded query. Completions run later, on the main thread, from the engine's HTTP poll.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "eng/net.hpp"

namespace app::datasource::server {

/// What came back of one transfer.
struct Outcome {
    bool isError = false;  ///< transport failure or time-out: no answer at all
    int status = 0;        ///< HTTP status; 0 when the transfer failed
    std::string body;
};

using Completion = std::function<void(const Outcome&)>;

/// Sends path (appended as it is to the global base URL) with the method. POST: params as the
/// JSON body with "Content-Type", "Content-Length" and "X-Kelto-Request-Hash"; GET and DELETE:
/// "?" and the form-encoded params. The completion runs once, from a later frame. Any other
/// method sends nothing, logs the refusal and returns false (the completion never runs).
/// Redirects are not followed (a 3xx answer comes back as it is); answers larger than the
/// httpMaxBodyBytes setting end as transport errors.
bool request(const std::string& path, const std::string& method, Completion completion,
             const nlohmann::json& params = nlohmann::json::object());

/// As request(), to an absolute URL, with extra headers (for services other than the game
/// server). When the URL already holds a query, the parameters follow it after "&". A GET or
/// DELETE follows redirects (to https only); a POST, which carries the token, never does.
bool requestUrl(const std::string& url, const std::string& method, Completion completion,
                const nlohmann::json& params = nlohmann::json::object(), const eng::HttpHeaders& headers = {});

/// The value escaping of the form encoding: ASCII letters and digits and ! ' ( ) * . _ ~ -
/// pass, a space becomes "+", every other byte "%XX" (upper-case hex).
std::string escape(const std::string& text);
/// A parameter value as query text: strings escaped, numbers as decimal text, true/false,
/// null as nothing, a record as its escaped JSON text.
std::string escapeValue(const nlohmann::json& value);
/// The query of params: "key=value" pairs joined by "&", one pair per element of a list value.
/// Keys are written as they are. Anything but an object gives an empty query.
std::string formEncode(const nlohmann::json& params);

}  // namespace app::datasource::server
