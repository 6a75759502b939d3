#pragma once
// Loopback network stand-ins for the HTTP suites. Header-only on purpose: it needs cpp-httplib,
// which only the suites that link PkgConfig::HTTPLIB have.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

/// A cpp-httplib server on a free 127.0.0.1 port, serving on its own thread from construction
/// until destruction.
class LoopbackHttpServer {
public:
    /// Lets `routes` register the handlers, then binds and waits until the server is listening.
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes) {
        // One request per connection, so that stop() never waits out a client's keep-alive.
        server_.set_keep_alive_max_count(1);
        routes(server_);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHttpServer() {
        server_.stop();
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:port" followed by path.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

/// A loopback port that listens and never accepts: the kernel completes the handshake, nobody
/// answers.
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

    int port() const { return port_; }
    /// "http://127.0.0.1:port" followed by path.
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

/// A free loopback port with nothing listening behind it: connections are refused.
inline int closedPort() {
    SilentPort probe;  // the port is free again once probe goes
    return probe.port();
}

}  // namespace testsupport
