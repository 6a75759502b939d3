// Local reminders. A phone keeps them in the OS; the desktop keeps them in "notifications.json"
// in the data dir, so a restarted game still lists (and can cancel) what it scheduled before.
#include <algorithm>
#include <fstream>

#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/trace.hpp"
#include "native/system_facts.hpp"

namespace eng {

namespace {

constexpr const char* notificationsFile = "notifications.json";

// The same object goes into the trace and into the saved file, so its keys have to match the ones
// fromJson reads.
nlohmann::json toJson(const ScheduledNotification& n) {
    return {{"id", n.id}, {"at", n.request.atEpochSeconds}, {"alert", n.request.alert}, {"badge", n.request.badge},
            {"sound", n.request.sound}, {"custom", n.request.custom}};
}

// Only "id" and "at" are required: at() throws when either is missing, and loadNotifications
// catches that and drops the whole list. The other keys fall back to defaults when absent, though
// a value of the wrong type still throws.
ScheduledNotification fromJson(const nlohmann::json& j) {
    ScheduledNotification n;
    n.id = j.at("id").get<int>();
    n.request.atEpochSeconds = j.at("at").get<double>();
    n.request.alert = j.value("alert", "");
    n.request.badge = j.value("badge", 0);
    n.request.sound = j.value("sound", "");
    n.request.custom = j.value("custom", nlohmann::json::object());
    return n;
}

}  // namespace

NotificationId Native::scheduleNotification(NotificationSpec request) {
    // The id is used up even on the browser path that stores nothing, so a caller gets a distinct
    // id either way.
    ScheduledNotification n{nextNotificationId_++, std::move(request)};
    engine_.trace().emit("notification", toJson(n));
#ifdef __EMSCRIPTEN__
    // A page cannot remind a player who has closed it.
    if (!headless_) {
        logLine("native", "no reminders in the browser; left out: " + n.request.alert);
        return n.id;
    }
#endif
    notifications_.push_back(std::move(n));
    saveNotifications();
    // n was moved from above, so the id is read from the stored element.
    return notifications_.back().id;
}

// Returns false for an id that is not pending, such as one already fired or cancelled; then
// nothing is traced or written.
bool Native::cancelNotification(NotificationId id) {
    auto it = std::find_if(notifications_.begin(), notifications_.end(),
                           [id](const ScheduledNotification& n) { return n.id == id; });
    if (it == notifications_.end()) return false;
    notifications_.erase(it);
    engine_.trace().emit("notification-cancel", {{"id", id}});
    saveNotifications();
    return true;
}

void Native::cancelAllNotifications() {
    // The count has to be taken before the list is cleared.
    engine_.trace().emit("notification-cancel-all", {{"count", notifications_.size()}});
    notifications_.clear();
    saveNotifications();
}

void Native::loadNotifications() {
    auto file = dataFile(notificationsFile);
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return;
    try {
        std::ifstream in(file);
        auto doc = nlohmann::json::parse(in);
        nextNotificationId_ = std::max(1, doc.value("nextId", 1));
        for (const auto& j : doc.at("pending")) {
            notifications_.push_back(fromJson(j));
            // Keeps new ids above every loaded one even if "nextId" is missing or too low: with
            // nextId 3 and a pending id 7, the next id is 8.
            nextNotificationId_ = std::max(nextNotificationId_, notifications_.back().id + 1);
        }
    } catch (const std::exception& e) {
        // Keep the unreadable file for whoever wants to look; start with no reminders.
        notifications_.clear();
        auto aside = file;
        aside += ".bad";
        std::filesystem::rename(file, aside, ec);
        logLine("native", "unreadable " + file.string() + " (" + e.what() + "), moved to " + aside.string());
    }
}

void Native::saveNotifications() const {
    if (headless_) return;
    auto file = dataFile(notificationsFile);
    if (file.empty()) return;
    // Saving the counter keeps ids from being reused after a restart. If 1 and 2 were issued and 2
    // was cancelled, the file still says nextId 3.
    nlohmann::json doc = {{"nextId", nextNotificationId_}, {"pending", nlohmann::json::array()}};
    for (const auto& n : notifications_) doc["pending"].push_back(toJson(n));
    // Write aside and rename, so a crash mid-write never leaves half a file.
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2);
        if (!out) {
            logLine("native", "could not write " + temp.string());
            return;
        }
    }
    // The inner block has closed the stream by now, so the rename acts on a closed file.
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) logLine("native", "could not replace " + file.string() + ": " + ec.message());
}

void Native::deliverDueNotifications() {
    // Once a second is plenty for reminders that are days away.
    if (engine_.now() < nextDueCheckMs_) return;
    nextDueCheckMs_ = engine_.now() + 1000;
    // The engine clock only paces the checks; due times are epoch seconds, so they are compared
    // with the wall clock. A reminder that came due while the game was closed fires at the first
    // check after loading.
    const double now = system_facts::epochSeconds();
    auto due = [now](const ScheduledNotification& n) { return n.request.atEpochSeconds <= now; };
    // Without this return the file would be rewritten on every check, even with nothing due.
    if (std::none_of(notifications_.begin(), notifications_.end(), due)) return;
    for (const auto& n : notifications_) {
        if (!due(n)) continue;
        logLine("native", "reminder: " + n.request.alert);
        engine_.trace().emit("notification-fired", {{"id", n.id}});
    }
    // The predicate holds the same captured time as the loop above, so exactly the reminders just
    // reported are removed.
    std::erase_if(notifications_, due);
    saveNotifications();
}

}  // namespace eng
