// HTTP in the browser build. No flow of the game talks to a server today, so the web build carries
// no transport: every request completes, a frame later as a real one would, with a clear error.
#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <vector>

#include "eng/log.hpp"
#include "eng/net.hpp"

namespace eng {

struct Http::Impl {
    struct Failed {
        HttpRequestId id;
        Completion done;
    };
    HttpRequestId nextId = 1;
    std::vector<Failed> failed;
};

Http::Http(Engine&) : impl_(std::make_unique<Impl>()) {}

Http::~Http() = default;

HttpRequestId Http::request(HttpRequest req, Completion done) {
    logLine("net", "no HTTP in the browser build; " + req.method + " " + req.url + " fails");
    HttpRequestId id = impl_->nextId++;
    impl_->failed.push_back({id, std::move(done)});
    return id;
}

bool Http::cancel(HttpRequestId id) {
    auto& f = impl_->failed;
    auto it = std::find_if(f.begin(), f.end(), [id](const Impl::Failed& x) { return x.id == id; });
    if (it == f.end()) return false;
    f.erase(it);
    return true;
}

std::size_t Http::pending() const { return impl_->failed.size(); }

void Http::poll() {
    // As on the desktop: only requests made before this poll complete now, and a cancel from an
    // earlier completion still holds.
    std::vector<HttpRequestId> batch;
    for (const auto& f : impl_->failed) batch.push_back(f.id);
    for (HttpRequestId id : batch) {
        auto& f = impl_->failed;
        auto it = std::find_if(f.begin(), f.end(), [id](const Impl::Failed& x) { return x.id == id; });
        if (it == f.end()) continue;
        Completion done = std::move(it->done);
        f.erase(it);
        HttpResponse response;
        response.isError = true;
        response.errorMessage = "HTTP is not available in the browser build";
        if (done) done(response);
    }
}

}  // namespace eng
#endif
