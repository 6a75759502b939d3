#pragma once
// Loopback stand-ins for the game server and the spreadsheet service: a cpp-httplib server on a
// free 127.0.0.1 port, on its own thread, that records every request and answers from a script.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servertest {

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
};

class FakeServer {
public:
    FakeServer() {
        // One request per connection, so that stop() never waits out a client's keep-alive.
        server_.set_keep_alive_max_count(1);
        auto handle = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
        server_.Get(".*", handle);
        server_.Post(".*", handle);
        server_.Delete(".*", handle);
        server_.Put(".*", handle);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        server_.stop();
        thread_.join();
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    /// "http://127.0.0.1:port" followed by path.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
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
        if (!reply.body.empty()) res.set_content(reply.body, reply.contentType.c_str());
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<Reply> script_;
    Reply default_;
    std::vector<Seen> seen_;
};

/// A port that listens and never answers: the kernel takes the connection, nobody replies.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(fd_); }
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// A loopback URL with nothing listening behind it: connections are refused.
inline std::string refusedUrl(const std::string& path = "/") {
    int port = 0;
    {
        SilentPort probe;  // a free port, closed again when probe goes
        port = std::stoi(probe.url().substr(std::string("http://127.0.0.1:").size()));
    }
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace servertest
