// Reminders: three at the time of day, five, six and seven days on, replacing any pending ones.
#include "app/model/kvstrage.hpp"
#include "app/model/notify.hpp"
#include "models_fixture.hpp"

namespace notify = app::model::notify;
namespace kv = app::model::kvstrage;
namespace t = app::common::time;

namespace {

using Notify = ModelsTest;

// The local date and time of a scheduled reminder, as "2014-06-10 21:33:00".
std::string localText(double at) {
    // The cast drops any fraction of a second. The result is Japanese time because the fixture has
    // set TZ.
    std::tm tm = t::localTime(static_cast<t::Seconds>(at));
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// Keeps the order in which the engine lists the notifications, so the tests below check order as
// well as times.
std::vector<std::string> scheduledTimes(const eng::Native& native) {
    std::vector<std::string> out;
    for (const auto& n : native.scheduledNotifications()) out.push_back(localText(n.request.atEpochSeconds));
    return out;
}

}  // namespace

TEST_F(Notify, ThreeRemindersReplaceThePendingOnes) {
    // A reminder due in one minute stands for one left by an earlier launch. If it survived, the
    // list below would hold four entries.
    native().scheduleNotification({static_cast<double>(now() + 60), "old", 0, "", {}});
    notify::setLocalNotification();
    // The clock stands at noon on 5 June, so five days on is 10 June, at the default time of
    // 21:33.
    EXPECT_EQ(scheduledTimes(native()),
              (std::vector<std::string>{"2014-06-10 21:33:00", "2014-06-11 21:33:00", "2014-06-12 21:33:00"}));
    for (const auto& n : native().scheduledNotifications()) {
        EXPECT_NE(std::find(notify::messages().begin(), notify::messages().end(), n.request.alert),
                  notify::messages().end());
        EXPECT_EQ(n.request.custom, (nlohmann::json{{"foo", "bar"}}));
    }
    // A later launch replaces them: still three, counted from the new day.
    at(now() + 2 * kDay);
    // It is now noon on 7 June, which moves the first reminder to 12 June.
    notify::setLocalNotification();
    EXPECT_EQ(scheduledTimes(native()),
              (std::vector<std::string>{"2014-06-12 21:33:00", "2014-06-13 21:33:00", "2014-06-14 21:33:00"}));
}

TEST_F(Notify, StoredTimeOfDayIsHonoured) {
    struct Case {
        const char* stored;
        // An hour may have one digit or two. Text that is no time, or an hour past 23 such as
        // 25:00, falls back to 21:33.
        const char* firstReminder;
    } cases[] = {{"8:05", "2014-06-10 08:05:00"},
                 {"08:05", "2014-06-10 08:05:00"},
                 {"0:00", "2014-06-10 00:00:00"},
                 {"23:59", "2014-06-10 23:59:00"},
                 {"25:00", "2014-06-10 21:33:00"},
                 {"evening", "2014-06-10 21:33:00"}};
    for (const auto& c : cases) {
        kv::set("notify-time", c.stored);
        notify::setLocalNotification();
        // The cases share one engine, so a count of 3 on each pass also shows that the previous
        // pass was replaced. The assertion guards the [0] below.
        ASSERT_EQ(native().scheduledNotifications().size(), 3u) << c.stored;
        EXPECT_EQ(scheduledTimes(native())[0], c.firstReminder) << c.stored;
    }
}

TEST_F(Notify, SwitchedOffCancelsAndSchedulesNothing) {
    notify::setLocalNotification();
    notify::disable();
    EXPECT_EQ(native().scheduledNotifications().size(), 3u);  // nothing changes until the next launch
    // The switch only stores a choice; it is this call that acts on it, cancelling what is pending
    // when reminders are off and scheduling again when they are on.
    notify::setLocalNotification();
    EXPECT_TRUE(native().scheduledNotifications().empty());
    notify::enable();
    EXPECT_TRUE(native().scheduledNotifications().empty());
    notify::setLocalNotification();
    EXPECT_EQ(native().scheduledNotifications().size(), 3u);
}

TEST_F(Notify, OnUnlessSwitchedOff) {
    // With nothing stored yet, reminders count as on. Afterwards the choice is kept as the text
    // "true" or "false".
    EXPECT_TRUE(notify::isEnable());
    notify::disable();
    EXPECT_EQ(kv::get("key-enablenotification"), "false");
    EXPECT_FALSE(notify::isEnable());
    notify::enable();
    EXPECT_EQ(kv::get("key-enablenotification"), "true");
    EXPECT_TRUE(notify::isEnable());
}

TEST_F(Notify, ClearCancelsEverything) {
    notify::setLocalNotification();
    notify::clearLocalNotification();
    EXPECT_TRUE(native().scheduledNotifications().empty());
}
