/*
 * Gives the game its system services: alerts, links, rewarded videos, analytics, captures and app
 * state. Requests are recorded in the engine's trace, and in a window some also reach the real
 * system, such as a dialog, the browser or a log file. alerts_ is a queue whose front is the alert
 * on screen; showing, cancelling and pressing keep the dialog in line with it through
 * presentTopAlert(). update() is to be called once a step: it moves captures on and, in a window,
 * fails the videos still waiting.
 */
#include "eng/native.hpp"

#include <algorithm>
#include <fstream>

#include <SDL.h>

#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/trace.hpp"
#include "native/alert_dialog.hpp"
#include "native/captures.hpp"
#include "native/system_facts.hpp"

namespace eng {

namespace {

// The match is exact, so "Android" also falls back to desktop.
std::string knownPlatform(const std::string& device) {
    if (device == "android" || device == "ios" || device == "desktop") return device;
    logLine("native", "unknown device \"" + device + "\", acting as desktop");
    return "desktop";
}

bool openWithSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    logLine("native", "could not open " + url + ": " + SDL_GetError());
    return false;
}

}  // namespace

Native::Native(Engine& engine) : engine_(engine), headless_(engine.config().headless) {
#ifdef __EMSCRIPTEN__
    captures_ = std::make_unique<Captures>(false);  // the browser build has no threads
#else
    captures_ = std::make_unique<Captures>(!headless_);
#endif
    platform_ = knownPlatform(engine.config().device);
    // Without a phone there is no ad network: the desktop always acts as the simulator.
    simulator_ = !headless_ || platform_ == "desktop";
    modelName_ = headless_ ? "headless" : system_facts::modelName();
    deviceName_ = headless_ ? "headless" : system_facts::deviceName();
    if (!headless_) {
        dialog_ = std::make_unique<AlertDialog>(engine);
        loadNotifications();
    }
}

Native::~Native() = default;

void Native::update() {
    captures_->update(engine_);
    if (headless_) return;
    if (dialog_ && !alerts_.empty()) dialog_->keepOnTop();
    deliverDesktopAdEvents();
    deliverDueNotifications();
}

// ---------------------------------------------------------------- alerts

AlertId Native::showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                          AlertCallback onChoice) {
    if (buttons.empty()) buttons.push_back("OK");  // an alert nobody can close would lock the game
    OpenAlert alert{{nextAlertId_++, std::move(title), std::move(message), std::move(buttons)}, std::move(onChoice)};
    AlertId id = alert.info.id;
    emitAlertShown(alert.info);
    alerts_.push_back(std::move(alert));
    // Later alerts only join the queue; they are shown when those ahead are answered or cancelled.
    if (alerts_.size() == 1) presentTopAlert();
    return id;
}

void Native::emitAlertShown(const AlertInfo& info) {
    engine_.trace().emit("alert", {{"id", info.id}, {"title", info.title}, {"message", info.message},
                                   {"buttons", info.buttons}});
}

void Native::presentTopAlert() {
    if (!dialog_) return;
    if (alerts_.empty()) {
        dialog_->hide();
        return;
    }
    // A click is answered a moment later (deferred); by then this alert may have been cancelled.
    const AlertId id = alerts_.front().info.id;
    // The id is held by value to spot a late click: if alert 3 was cancelled and alert 4 is now in
    // front, the ids differ and the click is dropped instead of answering the wrong alert.
    dialog_->show(alerts_.front().info, [this, id](int index) {
        if (alerts_.empty() || alerts_.front().info.id != id) return;
        engine_.input().recordAlertChoice(index);  // a replay answers with an alert line
        pressAlertButton(index);
    });
}

bool Native::cancelAlert(AlertId id) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [id](const OpenAlert& a) { return a.info.id == id; });
    if (it == alerts_.end()) return false;
    // Asked before the erase, which invalidates the iterator. The cancelled alert's callback is
    // dropped without being called.
    bool wasOnScreen = it == alerts_.begin();
    alerts_.erase(it);
    engine_.trace().emit("alert-cancel", {{"id", id}});
    if (wasOnScreen) presentTopAlert();
    return true;
}

std::vector<AlertInfo> Native::openAlerts() const {
    std::vector<AlertInfo> out;
    for (const auto& a : alerts_) out.push_back(a.info);
    return out;
}

bool Native::pressAlertButton(int oneBasedIndex) {
    if (alerts_.empty()) {
        logLine("native", "alert button " + std::to_string(oneBasedIndex) + " pressed with no alert open");
        return false;
    }
    const int count = static_cast<int>(alerts_.front().info.buttons.size());
    // Buttons count from 1: with two of them, 1 and 2 pass, while 0 and 3 are refused and the
    // alert stays open.
    if (oneBasedIndex < 1 || oneBasedIndex > count) {
        logLine("native", "alert has no button " + std::to_string(oneBasedIndex));
        return false;
    }
    // Taken out of the list before the callback runs, since the callback may show or cancel alerts
    // and so move or destroy the entry.
    OpenAlert answered = std::move(alerts_.front());
    alerts_.erase(alerts_.begin());
    engine_.trace().emit("alert-choice", {{"id", answered.info.id}, {"index", oneBasedIndex}});
    // The next alert takes the screen first, so one opened by the callback waits behind it.
    presentTopAlert();
    if (answered.onChoice) answered.onChoice(oneBasedIndex);
    return true;
}

// ---------------------------------------------------------------- links and pages

void Native::openURL(const std::string& url) {
    openedURLs_.push_back(url);
    engine_.trace().emit("url", {{"url", url}});
    if (!headless_) openWithSystem(url);
}

void Native::showWebPopup(const std::string& url) {
    webPopupURL_ = url;
    openedURLs_.push_back(url);
    engine_.trace().emit("web-popup", {{"url", url}});
    if (!headless_) openWithSystem(url);
}

void Native::hideWebPopup() {
    // An address kept in webPopupURL_ is what marks a popup as open, so hiding it twice traces one
    // close.
    if (webPopupURL_.empty()) return;
    webPopupURL_.clear();
    engine_.trace().emit("web-popup-close");
}

// ---------------------------------------------------------------- rewarded video

void Native::initAds(AdListener listener) {
    adListener_ = std::move(listener);
    engine_.trace().emit("ads-init", {{"simulator", simulator_}});
}

void Native::showRewardedVideo(const std::string& placement) {
    engine_.trace().emit("ad-show", {{"placement", placement}});
    if (!adListener_) logLine("native", "rewarded video asked for before initAds; nobody will hear of it");
    // Only counted here; the listener hears nothing inside this call. In a window the next
    // update() reports a failure, while in a headless run the count waits for fakeAdEvent().
    ++pendingVideos_;
}

void Native::fakeAdEvent(const nlohmann::json& event) {
    engine_.trace().emit("ad-event", {{"event", event}});
    if (pendingVideos_ > 0) --pendingVideos_;
    if (adListener_) adListener_(event);
}

// Each pass takes one off the count: three waiting videos bring three failed events.
void Native::deliverDesktopAdEvents() {
    // No ad network here: every video "fails" at once, so a waiting caller is never stuck.
    while (pendingVideos_ > 0) fakeAdEvent({{"phase", "failed"}, {"reason", "no ad network on the desktop"}});
}

// ---------------------------------------------------------------- analytics

void Native::analyticsInit(const std::string& trackingId, bool debug) {
    trackingId_ = trackingId;
    analyticsDebug_ = debug;
    engine_.trace().emit("analytics-init", {{"trackingId", trackingId}, {"debug", debug}});
}

void Native::analyticsLog(const std::string& category, const std::string& action, const std::string& label,
                          long long value) {
    // Makes room before adding: with a limit of 100 and 100 held, 100 - 100 + 1 = 1 entry goes,
    // oldest first, and the push brings the list back to 100.
    if (analytics_.size() >= analyticsKept)
        analytics_.erase(analytics_.begin(), analytics_.begin() + static_cast<std::ptrdiff_t>(analytics_.size() - analyticsKept + 1));
    analytics_.push_back({category, action, label, value});
    nlohmann::json fields = {{"category", category}, {"action", action}, {"label", label}, {"value", value}};
    engine_.trace().emit("analytics", fields);
    if (!headless_) appendAnalyticsLine(fields);
}

void Native::appendAnalyticsLine(const nlohmann::json& fields) const {
    auto file = dataFile("analytics.jsonl");
    if (file.empty()) return;
    nlohmann::json line = fields;
    line["time"] = system_facts::epochSeconds();
    // Indent -1 keeps the object on one line, as the file holds one a line; the replace handler
    // swaps invalid UTF-8 for a substitute character where dump() would otherwise throw.
    if (!appendRotating(file, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), analyticsFileBytes))
        logLine("native", "could not append to " + file.string());
}

bool appendRotating(const std::filesystem::path& file, const std::string& line, std::uintmax_t limit) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // The size is tested before the append, so a file may pass the limit by one line: at 990 of
    // 1000, a line of 50 and its newline make 1041, and the next call moves it to ".1", over the
    // previous one. A missing file sets ec and skips this.
    if (!ec && size >= limit) std::filesystem::rename(file, file.string() + ".1", ec);
    std::ofstream out(file, std::ios::app);
    out << line << '\n';
    // Flushed before the stream is tested, or a failed write could still sit in the buffer and
    // count as success.
    out.flush();
    return static_cast<bool>(out);
}

std::filesystem::path Native::dataFile(const char* name) const {
    const auto& dir = engine_.config().dataDir;
    // An empty path means there is nowhere to keep files; callers must test for it.
    if (dir.empty()) return {};
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir / name;
}

// ---------------------------------------------------------------- app

void Native::requestExit() {
    engine_.trace().emit("exit");
    engine_.requestQuit();
}

void Native::setStatusBarHidden(bool hidden) {
    statusBarHidden_ = hidden;
    engine_.trace().emit("status-bar", {{"hidden", hidden}});
}

}  // namespace eng
