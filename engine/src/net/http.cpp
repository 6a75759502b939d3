#include "eng/net.hpp"

#include <algorithm>
#include <cctype>
#include <map>

#include "eng/log.hpp"
#include "net/curl_library.hpp"

namespace eng {

namespace {

// Set once the first request loaded libcurl; every call into it comes after that.
const CurlLibrary* lib = nullptr;
const CurlLibrary& curl() { return *lib; }

std::string trimLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}

bool hasHeader(const HttpHeaders& headers, const std::string& name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(),
                          [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    });
}

}  // namespace

struct Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;  // curl reads it in place, so it lives as long as the transfer
    HttpResponse response;
    std::size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    Http::Completion done;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl().easy_cleanup(easy);
        if (headerList) curl().slist_free_all(headerList);
    }
};

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    if (size * count > t.maxBodyBytes - std::min(t.maxBodyBytes, t.response.body.size())) {
        t.bodyTooLarge = true;
        return 0;  // curl ends the transfer with a write error
    }
    t.response.body.append(data, size * count);
    return size * count;
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether the URL names this machine: plain http is for talking to a local test server only.
bool isLoopbackUrl(CURLU* url) {
    char* host = nullptr;
    if (curl().url_get(url, CURLUPART_HOST, &host, 0) != CURLUE_OK) return false;
    const std::string name = lower(host);
    curl().free(host);
    return name == "localhost" || name == "[::1]" || name.rfind("127.", 0) == 0;
}

// Empty when the URL may be fetched; otherwise why not.
std::string refusal(const std::string& address) {
    CURLU* url = curl().url();
    std::string why;
    char* scheme = nullptr;
    if (curl().url_set(url, CURLUPART_URL, address.c_str(), 0) != CURLUE_OK ||
        curl().url_get(url, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) {
        why = "bad URL: " + address;
    } else if (lower(scheme) == "http" && !isLoopbackUrl(url)) {
        why = "plain http is only for this machine (localhost, 127.x.x.x, [::1]); use https: " + address;
    }
    curl().free(scheme);
    curl().url_cleanup(url);
    return why;
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& headers = static_cast<Transfer*>(user)->response.headers;
    std::string line = trimLineEnd(std::string(data, size * count));
    // A new status line starts a new response (after a redirect or "100 Continue").
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        headers.emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

void setMethodAndBody(CURL* easy, const std::string& method, const std::string& body) {
    if (method == "GET") {
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST") curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST" || !body.empty()) {
            curl().easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
            curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        }
    }
}

// Certificate checks stay at curl's defaults (on); only the shape of the transfer is set here.
bool configure(Transfer& t, const HttpRequest& req) {
    CURL* e = t.easy;
    curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, req.connectTimeoutMs);
    curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, req.timeoutMs);
    // Published spreadsheets answer with a redirect to the export; follow it, to https only
    // (plain http only from a loopback test server, see refusal()).
    const bool plain = req.url.size() >= 5 && lower(req.url.substr(0, 5)) == "http:";
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, req.followRedirects ? 1L : 0L);
    curl().easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, plain ? "http,https" : "https");
    t.maxBodyBytes = req.maxBodyBytes;
    curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl().easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (curl().easy_setopt(e, CURLOPT_URL, req.url.c_str()) != CURLE_OK) return false;

    for (const auto& [name, value] : req.headers)
        t.headerList = curl().slist_append(t.headerList, (name + ": " + value).c_str());
    // curl would otherwise wait up to a second for "100 Continue" on larger bodies.
    if (!hasHeader(req.headers, "Expect")) t.headerList = curl().slist_append(t.headerList, "Expect:");
    curl().easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);

    t.requestBody = req.body;
    setMethodAndBody(e, req.method, t.requestBody);
    return true;
}

}  // namespace

struct Http::Impl {
    CURLM* multi = nullptr;
    HttpRequestId nextId = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> running;
    // Finished (or failed at set-up) and waiting for their completion to run in poll().
    std::vector<std::unique_ptr<Transfer>> finished;

    bool started = false;

    // Loading libcurl and its TLS libraries keeps megabytes of pages resident, which a session
    // that never goes online should not pay for: it happens on the first request.
    void start() {
        if (started) return;
        started = true;
        std::string why;
        lib = curlLibrary(why);
        if (!lib) {
            logLine("net", why + "; no request can be made");
            return;
        }
        multi = curl().multi_init();
    }
    ~Impl() {
        for (auto& [id, t] : running) curl().multi_remove_handle(multi, t->easy);
        running.clear();
        finished.clear();
        if (multi) curl().multi_cleanup(multi);
    }

    void failAtOnce(std::unique_ptr<Transfer> t, std::string message) {
        t->response.isError = true;
        t->response.errorMessage = std::move(message);
        finished.push_back(std::move(t));
    }

    void collectDone() {
        int left = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            CURLcode result = msg->data.result;
            curl().multi_remove_handle(multi, msg->easy_handle);
            auto it = running.find(raw->id);
            if (it == running.end()) continue;
            auto t = std::move(it->second);
            running.erase(it);
            finish(*t, result);
            finished.push_back(std::move(t));
        }
    }

    static void finish(Transfer& t, CURLcode result) {
        if (t.bodyTooLarge) {
            t.response.isError = true;
            t.response.status = 0;
            t.response.body.clear();
            t.response.errorMessage = "answer larger than " + std::to_string(t.maxBodyBytes) + " bytes";
            return;
        }
        if (result != CURLE_OK) {
            t.response.isError = true;
            t.response.status = 0;
            t.response.errorMessage = t.errorBuffer[0] ? t.errorBuffer : curl().easy_strerror(result);
            return;
        }
        long status = 0;
        curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.response.status = static_cast<int>(status);
    }
};

Http::Http(Engine&) : impl_(std::make_unique<Impl>()) {}

Http::~Http() = default;

HttpRequestId Http::request(HttpRequest req, Completion done) {
    auto t = std::make_unique<Transfer>();
    t->id = impl_->nextId++;
    t->done = std::move(done);
    HttpRequestId id = t->id;
    impl_->start();
    t->easy = lib ? curl().easy_init() : nullptr;
    if (!t->easy || !impl_->multi) {
        impl_->failAtOnce(std::move(t), "could not set up a transfer");
        return id;
    }
    if (auto why = refusal(req.url); !why.empty()) {
        logLine("net", why);
        impl_->failAtOnce(std::move(t), why);
        return id;
    }
    if (!configure(*t, req)) {
        impl_->failAtOnce(std::move(t), "bad URL: " + req.url);
        return id;
    }
    if (curl().multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        impl_->failAtOnce(std::move(t), "could not start the transfer");
        return id;
    }
    impl_->running.emplace(id, std::move(t));
    return id;
}

bool Http::cancel(HttpRequestId id) {
    if (auto it = impl_->running.find(id); it != impl_->running.end()) {
        curl().multi_remove_handle(impl_->multi, it->second->easy);
        impl_->running.erase(it);
        return true;
    }
    auto& fin = impl_->finished;
    auto it = std::find_if(fin.begin(), fin.end(), [id](const auto& t) { return t->id == id; });
    if (it == fin.end()) return false;
    fin.erase(it);
    return true;
}

std::size_t Http::pending() const { return impl_->running.size() + impl_->finished.size(); }

bool Http::started() const { return impl_->started; }

void Http::poll() {
    if (impl_->multi && !impl_->running.empty()) {
        int stillRunning = 0;
        CURLMcode rc = curl().multi_perform(impl_->multi, &stillRunning);
        if (rc != CURLM_OK) logLine("net", std::string("transfer loop failed: ") + curl().multi_strerror(rc));
        impl_->collectDone();
    }
    // Completions may start or cancel requests. Only those finished before this point run now;
    // each is looked up again so that a cancel from an earlier completion still holds.
    std::vector<HttpRequestId> batch;
    for (const auto& t : impl_->finished) batch.push_back(t->id);
    for (HttpRequestId id : batch) {
        auto& fin = impl_->finished;
        auto it = std::find_if(fin.begin(), fin.end(), [id](const auto& t) { return t->id == id; });
        if (it == fin.end()) continue;
        auto t = std::move(*it);
        fin.erase(it);
        if (t->done) t->done(t->response);
    }
}

}  // namespace eng
