#pragma once
// Loopback stand-ins for the game server and the spreadsheet service: a cpp-httplib server on a
// free 127.0.0.1 port, on its own thread, that records every request and answers from a script.
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_http.hpp"

namespace servertest {

using testsupport::SilentPort;

struct Seen {
    std::string method, path, target, body;
    std::multimap<std::string, std::string> query;  ///< decoded by the server
    std::map<std::string, std::string> headers;      ///< one value per name
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers = {};  ///< extra ones (Location, Content-Encoding)
};

class FakeServer {
public:
    FakeServer() = default;
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    /// "http://127.0.0.1:port" followed by path.
    std::string url(const std::string& path = "/") const { return server_.url(path); }
    /// Answers the next requests in order; after the script runs dry, the default reply.
    void script(std::vector<Reply> replies) {
        std::lock_guard lock(mutex_);
        script_.assign(replies.begin(), replies.end());
    }
    void setDefault(Reply reply) {
        std::lock_guard lock(mutex_);
        default_ = std::move(reply);
    }
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void routes(httplib::Server& server) {
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
        server.Get(".*", handle);
        server.Post(".*", handle);
        server.Delete(".*", handle);
        server.Put(".*", handle);
    }
    void answer(const httplib::Request& req, httplib::Response& res) {
        Seen s{req.method, req.path, req.target, req.body, {}, {}};
        for (const auto& [k, v] : req.params) s.query.emplace(k, v);
        for (const auto& [k, v] : req.headers) s.headers[k] = v;
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(std::move(s));
            if (script_.empty()) {
                reply = default_;
            } else {
                reply = script_.front();
                script_.pop_front();
            }
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        if (!reply.body.empty()) res.set_content(reply.body, reply.contentType.c_str());
    }

    std::mutex mutex_;
    std::deque<Reply> script_;
    Reply default_;
    std::vector<Seen> seen_;
    // Last, so that it stops serving before what its handlers touch is gone.
    testsupport::LoopbackHttpServer server_{[this](httplib::Server& s) { routes(s); }};
};

/// A loopback URL with nothing listening behind it: connections are refused.
inline std::string refusedUrl(const std::string& path = "/") {
    return "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) + path;
}

}  // namespace servertest
