#pragma once
// The reminders that invite the player back: three local notifications, five, six and seven days
// after the launch, at the stored time of day (21:33 unless "notify-time" says otherwise).
#include <string>
#include <vector>

namespace app::model::notify {

inline constexpr const char* ENABLE_KEY = "key-enablenotification";
inline constexpr const char* TIME_KEY = "notify-time";

struct TimeOfDay {
    int hour = 21;
    int minute = 33;
};

/// The reminder texts; one is drawn at random for each reminder.
const std::vector<std::string>& messages();

/// Cancels every pending reminder, then (when reminders are on) schedules one at the time of day
/// on each of the days 5, 6 and 7 from today that still lies ahead, with custom data {"foo":"bar"}.
void setLocalNotification();
/// Cancels every pending local notification of the game.
void clearLocalNotification();
/// Switches reminders on/off for the next launch; nothing is scheduled or cancelled now.
void enable();
void disable();
/// True unless reminders were switched off.
bool isEnable();
/// The stored "notify-time" ("8:05"), or 21:33 when absent or not a time of day.
TimeOfDay notifyTime();

}  // namespace app::model::notify
