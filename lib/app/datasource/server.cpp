/*
 * Turns a URL, a method and JSON parameters into one HTTP request and hands it to the engine. Both
 * public entry points end in send(): request() puts the global domain in front of its path and
 * turns redirects off, while requestUrl() passes its URL and headers through. A POST dumps the
 * parameters into the body; a GET or DELETE runs them through formEncode(), escapeValue() and
 * escape() into the query. The answer comes back through a lambda that logs it in debug mode and
 * repacks it as an Outcome for the caller's completion.
 */
#include "app/datasource/server.hpp"

#include "eng/charconv.hpp"
#include <cmath>

#include "app/common/globals.hpp"
#include "app/common/settings.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"

namespace app::datasource::server {
namespace {

constexpr const char* tokenHeader = "X-Kelto-Request-Hash";

bool passesUnescaped(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '\'': case '(': case ')': case '*': case '.': case '_': case '~': case '-': return true;
        default: return false;
    }
}

std::string numberText(const nlohmann::json& n) {
    if (n.is_number_integer() || n.is_number_unsigned()) return n.dump();
    const double v = n.get<double>();
    // Below 2^53 a whole double converts to long long exactly, so 3.0 is written as "3" and not as
    // "3.0".
    if (std::isfinite(v) && std::trunc(v) == v && std::fabs(v) < 9007199254740992.0)
        return std::to_string(static_cast<long long>(v));
    // Shortest text that reads back as the same number, never with an exponent.
    char buf[400];
    // Fixed notation needs a long buffer: the largest double has 309 digits before the point and
    // 5e-324 has 323 zeros after it. If the conversion fails, the JSON text is used, which may
    // hold an exponent.
    auto [end, ec] = eng::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : n.dump();
}

// Keeps the length, so the log still shows whether a token was set without showing its characters.
std::string masked(const std::string& token) { return std::string(token.size(), '*'); }

void dumpRequest(const eng::HttpRequest& req) {
    std::string line = req.method + " " + req.url;
    for (const auto& [name, value] : req.headers)
        line += "\n  " + name + ": " + (name == tokenHeader ? masked(value) : value);
    if (!req.body.empty()) line += "\n  " + req.body;
    eng::logLine("server", line);
}

void dumpAnswer(const eng::HttpRequest& req, const eng::HttpResponse& res) {
    std::string line = req.method + " " + req.url + " -> ";
    // The conditional binds more loosely than "+", so the status, the line break and the body
    // together form the success branch.
    line += res.isError ? "failed: " + res.errorMessage : std::to_string(res.status) + "\n  " + res.body;
    eng::logLine("server", line);
}

std::string withQuery(const std::string& url, const nlohmann::json& params) {
    const char joiner = url.find('?') == std::string::npos ? '?' : '&';
    std::string query = formEncode(params);
    // Only a URL that already has a query stays unchanged for empty parameters; otherwise the "?"
    // is added even then, so "/a" becomes "/a?".
    if (joiner == '&' && query.empty()) return url;
    return url + joiner + query;
}

}  // namespace

std::string escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The loop variable is unsigned so that bytes above 0x7F give valid indexes into hex. UTF-8
    // text is escaped byte by byte: "é" (C3 A9) becomes "%C3%A9".
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '+';
        } else if (passesUnescaped(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

std::string escapeValue(const nlohmann::json& value) {
    if (value.is_string()) return escape(value.get<std::string>());
    if (value.is_number()) return numberText(value);
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_null()) return "";
    // Objects end here, and so do lists inside a list, because formEncode() unrolls one level
    // only. The replace handler keeps dump() from throwing on invalid UTF-8.
    return escape(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string formEncode(const nlohmann::json& params) {
    if (!params.is_object()) return "";
    std::string query;
    auto pair = [&query](const std::string& key, const nlohmann::json& value) {
        if (!query.empty()) query += '&';
        query += key + "=" + escapeValue(value);
    };
    // An empty list adds no pair, so its key vanishes from the query, while null keeps its key:
    // {"a":[1,2],"b":null,"c":[]} gives "a=1&a=2&b=".
    for (const auto& [key, value] : params.items()) {
        if (value.is_array()) {
            for (const auto& element : value) pair(key, element);
        } else {
            pair(key, value);
        }
    }
    return query;
}

namespace {

bool send(const std::string& url, const std::string& method, Completion completion, const nlohmann::json& params,
          const eng::HttpHeaders& headers, bool followRedirects) {
    const auto& settings = common::settings::get();
    eng::HttpRequest req;
    req.method = method;
    req.headers = headers;
    req.connectTimeoutMs = settings.httpConnectTimeoutMs;
    req.timeoutMs = settings.httpTimeoutMs;
    req.maxBodyBytes = settings.httpMaxBodyBytes;
    // The token must never reach another host, and curl hands custom headers to any host a
    // redirect names.
    req.followRedirects = followRedirects && method != "POST";
    if (method == "POST") {
        req.url = url;
        // Text that is not UTF-8 is sent with replacement characters rather than refused.
        req.body = params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // An empty token is only reported; the request still goes out with an empty header value.
        if (settings.requestToken.empty()) eng::logLine("server", "the request token setting is empty");
        req.headers.emplace_back("Content-Type", "application/json");
        req.headers.emplace_back(tokenHeader, settings.requestToken);
    } else if (method == "GET" || method == "DELETE") {
        req.url = withQuery(url, params);
    } else {
        // The method names are compared exactly, so "get" in lower case ends here too.
        eng::logLine("server", "method " + method + " is not supported; nothing sent to " + url);
        return false;
    }

    const bool debug = common::globals().DEBUG;
    if (debug) dumpRequest(req);
    // The lambda takes its own copy of req, which has to happen before the next statement moves
    // req away. It also keeps the debug flag, so a dumped request gets its answer dumped even if
    // the global changes meanwhile. The error message reaches the log only; the completion sees
    // isError.
    auto done = [completion = std::move(completion), debug, req](const eng::HttpResponse& res) {
        if (debug) dumpAnswer(req, res);
        if (completion) completion(Outcome{res.isError, res.status, res.body});
    };
    eng::current().http().request(std::move(req), std::move(done));
    return true;
}

}  // namespace

bool requestUrl(const std::string& url, const std::string& method, Completion completion,
                const nlohmann::json& params, const eng::HttpHeaders& headers) {
    return send(url, method, std::move(completion), params, headers, true);
}

bool request(const std::string& path, const std::string& method, Completion completion,
             const nlohmann::json& params) {
    // The game server has no reason to redirect; following would hand the session elsewhere.
    return send(common::globals().domain + path, method, std::move(completion), params, {}, false);
}

}  // namespace app::datasource::server
