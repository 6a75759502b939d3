/*
 * Rebuilds the player's reminders from the switch and the time of day kept in the key-value store.
 * setLocalNotification() cancels first and schedules afterwards, so calling it again replaces the
 * reminders instead of doubling them. enable() and disable() only write the switch, which counts
 * at the next such call.
 */
#include "app/model/notify.hpp"

#include <cstdio>

#include "app/common/time.hpp"
#include "app/model/kvstrage.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"

namespace app::model::notify {
namespace {

namespace kv = app::model::kvstrage;
namespace time = app::common::time;

constexpr int kDayOffsets[] = {5, 6, 7};

}  // namespace

const std::vector<std::string>& messages() {
    // The first line twice: it is the one players should see most.
    static const std::vector<std::string> list = {
        "こんばんは！みぽみぽをタフタフしましょう！",
        "こんばんは！みぽみぽをタフタフしましょう！",
        "あなたならできる！いまのあなたならきっと。。",
    };
    return list;
}

void clearLocalNotification() { eng::current().native().cancelAllNotifications(); }

void enable() { kv::set(ENABLE_KEY, "true"); }

void disable() { kv::set(ENABLE_KEY, "false"); }

bool isEnable() {
    auto v = kv::get(ENABLE_KEY);
    // A missing key means on; a stored text other than "true" means off.
    return !v || *v == "true";
}

TimeOfDay notifyTime() {
    auto stored = kv::get(TIME_KEY);
    if (!stored) return {};
    int hour = -1, minute = -1;
    char rest = 0;
    // The extra %c catches trailing text: "8:05" fills two values and passes, "8:05x" fills three
    // and "8" only one, so both fall back to the default.
    if (std::sscanf(stored->c_str(), "%d:%d%c", &hour, &minute, &rest) != 2 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59) {
        eng::logLine("notify", "ignoring notify-time \"" + *stored + "\"; using 21:33");
        return {};
    }
    return {hour, minute};
}

void setLocalNotification() {
    // Cancelling comes before the switch is checked, so reminders left from an earlier call go
    // away even when reminders are now off.
    clearLocalNotification();
    if (!isEnable()) return;
    const TimeOfDay at = notifyTime();
    const time::Seconds now = time::now();
    const std::tm today = time::localTime(now);
    auto& engine = eng::current();
    for (int offset : kDayOffsets) {
        std::tm target = today;
        // The day may run past the end of the month, as 29 + 5 = 34 does; this relies on
        // time::fromLocal() to carry it into the next month.
        target.tm_mday += offset;
        target.tm_hour = at.hour;
        target.tm_min = at.minute;
        target.tm_sec = 0;
        const time::Seconds when = time::fromLocal(target);
        if (when <= now) continue;
        eng::NotificationSpec request;
        request.atEpochSeconds = static_cast<double>(when);
        const auto& texts = messages();
        // The upper bound is the last index, so three texts give the bounds 0 and 2.
        request.alert = texts[static_cast<std::size_t>(engine.randomInt(0, static_cast<int>(texts.size()) - 1))];
        request.custom = {{"foo", "bar"}};
        engine.native().scheduleNotification(std::move(request));
    }
}

}  // namespace app::model::notify
