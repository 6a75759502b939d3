#pragma once
// HTTP on libcurl's multi interface. Transfers progress only when poll() runs (once a frame, on
// the main thread), and every completion callback runs there too, never on another thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Engine;

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using HttpRequestId = std::uint64_t;  ///< 0 never names a request

struct HttpRequest {
    std::string method = "GET";  ///< GET, POST, DELETE, PUT, ...
    std::string url;
    HttpHeaders headers;
    std::string body;  ///< sent as is (POST, PUT)
    long connectTimeoutMs = 10000;
    long timeoutMs = 30000;  ///< whole transfer
    /// Largest answer body kept, counted after decoding (gzip and the like); a larger one ends
    /// the transfer as an error.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    /// Whether redirects are followed (only ever to https, or within loopback). Off for requests
    /// that carry a secret in their headers: curl would hand those headers to any host.
    bool followRedirects = true;

    /// A GET of url with no extra headers and the default time-outs.
    static HttpRequest get(std::string url) {
        HttpRequest r;
        r.url = std::move(url);
        return r;
    }
    /// A POST of body to url with the given headers and the default time-outs.
    static HttpRequest post(std::string url, std::string body, HttpHeaders headers = {}) {
        HttpRequest r;
        r.method = "POST";
        r.url = std::move(url);
        r.body = std::move(body);
        r.headers = std::move(headers);
        return r;
    }
};

struct HttpResponse {
    int status = 0;     ///< HTTP status; 0 when the transfer failed
    std::string body;
    bool isError = false;  ///< transport failure or time-out (an HTTP 4xx/5xx is not an error here)
    std::string errorMessage;
    HttpHeaders headers;  ///< names as the server wrote them, in order
};

class Http {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit Http(Engine& engine);
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    /// Starts a transfer; the completion runs exactly once from a later poll(), unless cancelled.
    /// A request that cannot even be set up completes with isError at the next poll.
    HttpRequestId request(HttpRequest req, Completion done);
    /// Drops a transfer; its completion never runs. False when it is unknown or already finished.
    bool cancel(HttpRequestId id);
    /// Transfers started and not yet completed or cancelled.
    std::size_t pending() const;
    /// Whether libcurl was set up: only once a request is made, not when the engine starts.
    bool started() const;
    /// Advances every transfer without blocking and runs the completions of those that ended.
    void poll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
