#pragma once
// What the phone's operating system would do for the game: alerts, URLs, the web view, sharing,
// reminders, device facts, rewarded video, analytics, quitting and screen capture.
// Two behaviours behind one class: on the desktop a real dialog, browser and files; headless runs
// only record what was asked (in memory and in the trace) and let a test answer.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "eng/capture_writer.hpp"

namespace eng {

class Engine;
class Group;
class AlertDialog;
struct Captures;

using AlertId = int;  ///< 0 never names an alert
using NotificationId = int;  ///< 0 never names a notification

struct AlertInfo {
    AlertId id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

struct SharePayload {
    std::string text;
    std::string url;
    std::filesystem::path imagePath;  ///< empty: nothing to attach
};

struct ShareResult {
    bool ok = false;
    std::filesystem::path savedPath;  ///< desktop: where the picture now lies for the player
    std::string error;                ///< why it failed, for the log
};

struct NotificationSpec {
    double atEpochSeconds = 0;
    std::string alert;
    int badge = 0;
    std::string sound;
    nlohmann::json custom = nlohmann::json::object();
};

struct ScheduledNotification {
    NotificationId id = 0;
    NotificationSpec request;
};

struct AnalyticsEvent {
    std::string category, action, label;
    long long value = 1;
};

class Native {
public:
    using AlertCallback = std::function<void(int oneBasedIndex)>;
    using AdListener = std::function<void(const nlohmann::json& event)>;

    /// Chooses the desktop or headless behaviour from the engine's config (headless flag).
    explicit Native(Engine& engine);
    ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    /// Called late in every frame by the engine: keeps the dialog on top, delivers due events.
    void update();

    // --- Alerts. One is on screen at a time; later ones wait their turn in order.
    /// Opens (or queues) an alert; onChoice gets the 1-based button index once. Returns its id.
    AlertId showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                      AlertCallback onChoice);
    /// Closes an open or waiting alert without calling its callback. False when unknown.
    bool cancelAlert(AlertId id);
    /// Open alerts, the one on screen first.
    std::vector<AlertInfo> openAlerts() const;
    /// Answers the alert on screen with button n (1-based), as a player would. False when no
    /// alert is open or n is out of range (then nothing changes).
    bool pressAlertButton(int oneBasedIndex);

    // --- Links and pages.
    /// Opens a URL or mailto: link with the system (desktop); recorded either way.
    void openURL(const std::string& url);
    /// Shows a page in the web view; on the desktop the system browser opens it.
    void showWebPopup(const std::string& url);
    /// Closes the web view; harmless when none is open.
    void hideWebPopup();
    /// The page of the open web view, empty when none.
    const std::string& webPopupURL() const { return webPopupURL_; }
    /// Every URL opened so far (openURL and showWebPopup), in order.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // --- Share sheet.
    /// Desktop: copies the picture to the player's pictures folder under the configured name and
    /// says where; headless: records the payload and succeeds.
    ShareResult share(const SharePayload& payload);
    const std::vector<SharePayload>& shares() const { return shares_; }

    // --- Local notifications (kept in a JSON file in the data dir on the desktop).
    /// Schedules a reminder; returns its id (ids keep growing across runs on the desktop).
    NotificationId scheduleNotification(NotificationSpec request);
    /// False when the id is not pending.
    bool cancelNotification(NotificationId id);
    void cancelAllNotifications();
    /// Pending reminders in the order they were scheduled.
    const std::vector<ScheduledNotification>& scheduledNotifications() const { return notifications_; }

    // --- Device facts. Setters are for tests; they override what the system reports.
    /// "android", "ios" or "desktop", from the engine's config unless set.
    const std::string& platform() const { return platform_; }
    bool isAndroid() const { return platform_ == "android"; }
    bool isIOS() const { return platform_ == "ios"; }
    /// True on the desktop (no ad network, no share sheet of a phone).
    bool isSimulator() const { return simulator_; }
    const std::string& modelName() const { return modelName_; }
    const std::string& deviceName() const { return deviceName_; }
    void setPlatform(std::string p) { platform_ = std::move(p); }
    void setSimulator(bool s) { simulator_ = s; }
    void setModelName(std::string m) { modelName_ = std::move(m); }
    void setDeviceName(std::string d) { deviceName_ = std::move(d); }

    // --- Rewarded video.
    /// Registers the one listener of the ad network; it gets every event the network reports.
    void initAds(AdListener listener);
    bool adsInitialised() const { return static_cast<bool>(adListener_); }
    /// Asks the network to play one rewarded video. Desktop: there is no network, so the listener
    /// hears {"phase":"failed"} at the next update. Headless: recorded until fakeAdEvent.
    void showRewardedVideo(const std::string& placement = "interstitial");
    /// Videos asked for and not yet answered by fakeAdEvent (headless).
    int pendingVideos() const { return pendingVideos_; }
    /// Tests: the fake network reports an event to the listener (answers one pending video).
    void fakeAdEvent(const nlohmann::json& event);

    // --- Analytics.
    void analyticsInit(const std::string& trackingId, bool debug);
    /// Records one event; the desktop appends it to "analytics.jsonl" in the data dir.
    void analyticsLog(const std::string& category, const std::string& action, const std::string& label,
                      long long value = 1);
    /// The latest events, at most analyticsKept of them (the oldest are dropped first).
    const std::vector<AnalyticsEvent>& analyticsEvents() const { return analytics_; }
    static constexpr std::size_t analyticsKept = 1000;
    /// analytics.jsonl becomes analytics.jsonl.1 (replacing the older one) past this size.
    static constexpr std::uintmax_t analyticsFileBytes = 1024 * 1024;
    const std::string& analyticsTrackingId() const { return trackingId_; }

    // --- App.
    /// Asks the engine to end the run after this frame.
    void requestExit();
    void setStatusBarHidden(bool hidden);
    bool statusBarHidden() const { return statusBarHidden_; }

    // --- Screen capture.
    // False when there is nothing to capture. True when the picture is drawn: in a window its file
    // is then read back and written over the next steps, and `onWritten` (from update(), only
    // after true) tells whether the file was written; headless it is written before they return.
    // Read a capture's file only after finishCapture().
    /// Saves what the screen shows in the content-unit rectangle as a JPEG at device resolution.
    bool captureRect(double x, double y, double w, double h, const std::filesystem::path& path,
                     CaptureDone onWritten = {});
    /// Renders a group offscreen (its bounds, at device resolution) and saves it as a JPEG.
    bool saveGroup(Group& group, const std::filesystem::path& path, int jpegQuality = 90, CaptureDone onWritten = {});
    /// In a window, makes ahead what a captureRect or saveGroup of w x h content units will need
    /// and is slow to make (its target texture), in a later step of its own; kept until a
    /// capture has used it and been read back, or until forgetCapture().
    void prepareCapture(double w, double h);
    /// In a window, makes ahead what saveGroup(group) will draw and is slow to make (the group's
    /// masked composite) and reads it back: call it in the steps before saveGroup; a call makes
    /// the composite's target, the next the composite, the one after starts reading its pixels
    /// back, a band a step (its texture goes once they are all read; where the platform can, each
    /// band is encoded at once, as a JPEG of `jpegQuality`), and later ones keep them.
    /// True when this call did any of that.
    bool prepareSaveGroup(Group& group, int jpegQuality = 90);
    /// saveGroup(group) will not come: what prepareSaveGroup made for it is let go.
    void forgetSaveGroup(Group& group);
    /// No capture is expected any more: a target made ahead and idle is let go.
    void forgetCapture();
    /// Target textures made for captures so far, and whether one is held now (figures, tests).
    long long captureTargetsMade() const;
    bool holdsCaptureTarget() const;
    /// Whether a saved group's pixels read back ahead wait for its save (figures, tests).
    bool holdsSaveReadAhead() const;
    /// The bytes it holds for that: pixels read and not yet encoded, and the encoded picture.
    std::size_t saveReadAheadBytes() const;
    /// From now on nothing is captured (captureRect and saveGroup draw nothing and return false):
    /// a copy of the process that only tries moves ahead, as the bot's are, shares its parent's
    /// data folder and would write its parent's capture files under it.
    void captureNothing() { capturesOff_ = true; }
    /// Waits until a capture to `path` is written; true when the file is there and complete.
    bool finishCapture(const std::filesystem::path& path);
    /// Deletes a capture's file without waiting: one still being read back or written is dropped
    /// (its `onWritten` is not told) or deleted once written.
    void discardCapture(const std::filesystem::path& path);

private:
    bool saveFromCompositeMadeAhead(Group& group, const std::filesystem::path& path, int quality, CaptureDone& onWritten);
    void emitAlertShown(const AlertInfo& info);
    void presentTopAlert();
    void loadNotifications();
    void saveNotifications() const;
    void deliverDueNotifications();
    void deliverDesktopAdEvents();
    void appendAnalyticsLine(const nlohmann::json& fields) const;
    std::filesystem::path dataFile(const char* name) const;

    struct OpenAlert {
        AlertInfo info;
        AlertCallback onChoice;
    };

    Engine& engine_;
    bool headless_;
    std::vector<OpenAlert> alerts_;  // front: on screen
    AlertId nextAlertId_ = 1;
    std::unique_ptr<AlertDialog> dialog_;  // desktop only
    std::unique_ptr<Captures> captures_;

    std::string webPopupURL_;
    std::vector<std::string> openedURLs_;
    std::vector<SharePayload> shares_;

    std::vector<ScheduledNotification> notifications_;
    NotificationId nextNotificationId_ = 1;
    double nextDueCheckMs_ = 0;

    std::string platform_;
    bool simulator_ = true;
    std::string modelName_;
    std::string deviceName_;

    AdListener adListener_;
    int pendingVideos_ = 0;

    std::string trackingId_;
    bool analyticsDebug_ = false;
    std::vector<AnalyticsEvent> analytics_;

    bool statusBarHidden_ = false;
    bool capturesOff_ = false;
};

/// Appends line and a newline to file; a file already holding `limit` bytes or more is first
/// renamed to file + ".1", replacing the older one, so the log never grows past about twice the
/// limit. False when the line could not be written.
bool appendRotating(const std::filesystem::path& file, const std::string& line, std::uintmax_t limit);

}  // namespace eng
