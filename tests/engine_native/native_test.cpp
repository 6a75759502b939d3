/*
 * Checks the native services under the default headless config, where the test plays the user and
 * the ad network: pressAlertButton() answers alerts and fakeAdEvent() answers videos. Calls leave
 * lines in the engine's trace, and the tests read them back by kind next to the state the service
 * itself reports. NativeTest reaches both through one Headless, so the calls and the trace belong
 * to the same run. The device test builds a Headless per case instead, because the device is part
 * of the config.
 */
#include "eng/native.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/engine.hpp"
#include "eng/trace.hpp"
#include "support/headless.hpp"

namespace {

class NativeTest : public testing::Test {
protected:
    testsupport::Headless headless;
    eng::Engine& engine() { return headless.engine(); }
    eng::Native& native() { return engine().native(); }
    // Returns the lines recorded so far as a copy. Lines added later need another call.
    std::vector<nlohmann::json> trace(const std::string& kind) { return engine().trace().linesOf(kind); }
};

}  // namespace

TEST_F(NativeTest, AlertsWaitTheirTurnAndTheOneOnScreenIsAnswered) {
    // Presses answer the front alert. The first gives quit:2; the second gives error:1, and its
    // callback queues one more alert behind "third"; so "third" comes next and "nested" last.
    std::vector<std::string> answers;
    auto quit = native().showAlert("ゲームの終了", "アプリを終了しますか？", {"はい", "いいえ"},
                                   [&](int i) { answers.push_back("quit:" + std::to_string(i)); });
    native().showAlert("エラー", "送信に失敗しました。", {"OK"}, [&](int i) {
        answers.push_back("error:" + std::to_string(i));
        // An alert opened from a callback waits behind those already open.
        native().showAlert("from callback", "", {"OK"}, [&](int) { answers.push_back("nested"); });
    });
    native().showAlert("third", "", {"OK"}, [&](int) { answers.push_back("third"); });

    auto lines = trace("alert");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["title"], "ゲームの終了");
    EXPECT_EQ(lines[0]["message"], "アプリを終了しますか？");
    EXPECT_EQ(lines[0]["buttons"], (nlohmann::json{"はい", "いいえ"}));
    EXPECT_EQ(native().openAlerts().front().id, quit);

    // The front alert has two buttons and numbering starts at 1, so 3 is out of range.
    EXPECT_FALSE(native().pressAlertButton(3));  // no such button: nothing changes
    EXPECT_EQ(native().openAlerts().size(), 3u);
    EXPECT_TRUE(native().pressAlertButton(2));
    EXPECT_TRUE(native().pressAlertButton(1));
    EXPECT_TRUE(native().pressAlertButton(1));
    EXPECT_TRUE(native().pressAlertButton(1));
    // Four alerts have been answered by now, the nested one included, so a press finds nothing
    // open and returns false.
    EXPECT_FALSE(native().pressAlertButton(1));
    EXPECT_EQ(answers, (std::vector<std::string>{"quit:2", "error:1", "third", "nested"}));
    auto choices = trace("alert-choice");
    // Four and not six: the two refused presses leave no line.
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0]["index"], 2);
}

TEST_F(NativeTest, CancelledAlertNeverCallsBack) {
    // The callbacks add different amounts, so the total tells which ran: 10 means only the second,
    // 11 would mean both.
    int calls = 0;
    auto first = native().showAlert("a", "", {"OK"}, [&](int) { ++calls; });
    auto second = native().showAlert("b", "", {"OK"}, [&](int) { calls += 10; });
    EXPECT_TRUE(native().cancelAlert(first));
    // The id is already gone, so cancelling again returns false and leaves the second alert alone.
    EXPECT_FALSE(native().cancelAlert(first));
    ASSERT_EQ(native().openAlerts().size(), 1u);
    EXPECT_EQ(native().openAlerts().front().id, second);
    native().pressAlertButton(1);
    EXPECT_EQ(calls, 10);
}

TEST_F(NativeTest, AlertWithoutButtonsCanStillBeClosed) {
    // An empty button list becomes a single "OK", so the alert can be answered. The null callback
    // shows that pressing it needs no listener.
    native().showAlert("t", "m", {}, nullptr);
    ASSERT_EQ(native().openAlerts().size(), 1u);
    EXPECT_EQ(native().openAlerts()[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(native().pressAlertButton(1));
    EXPECT_TRUE(native().openAlerts().empty());
}

TEST(NativeDevice, FactsFollowTheConfiguredDevice) {
    struct Case {
        const char* device;
        const char* platform;
        bool simulator;
    };
    // "toaster" stands for any unknown device name: it falls back to desktop, which also counts as
    // a simulator.
    const Case cases[] = {
        {"android", "android", false}, {"ios", "ios", false}, {"desktop", "desktop", true}, {"toaster", "desktop", true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.device);
        testsupport::Headless headless([&](eng::EngineConfig& c) { c.device = tc.device; });
        auto& n = headless.engine().native();
        EXPECT_EQ(n.platform(), tc.platform);
        // The std::string makes this compare text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(n.isAndroid(), std::string(tc.platform) == "android");
        EXPECT_EQ(n.isIOS(), std::string(tc.platform) == "ios");
        EXPECT_EQ(n.isSimulator(), tc.simulator);
        EXPECT_FALSE(n.deviceName().empty());
    }
}

TEST_F(NativeTest, FakeAdNetworkAnswersWhenTheTestSays) {
    std::vector<nlohmann::json> heard;
    native().initAds([&](const nlohmann::json& e) { heard.push_back(e); });
    native().showRewardedVideo();
    // Ten frames pass without an answer, and the video stays pending until the test sends
    // "closed", which takes the count from 1 to 0.
    engine().runFrames(10);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(native().pendingVideos(), 1);
    ASSERT_EQ(trace("ad-show").size(), 1u);
    EXPECT_EQ(trace("ad-show")[0]["placement"], "interstitial");
    native().fakeAdEvent({{"phase", "closed"}});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["phase"], "closed");
    EXPECT_EQ(native().pendingVideos(), 0);
}

TEST_F(NativeTest, RecordsLinksAnalyticsShareAndExit) {
    native().openURL("mailto:support@example.com?subject=%E3%80%90");
    native().showWebPopup("https://example.com/promo");
    EXPECT_EQ(native().webPopupURL(), "https://example.com/promo");
    native().hideWebPopup();
    // Hiding a popup that is already closed does nothing, so only one close line is expected
    // below.
    native().hideWebPopup();
    EXPECT_TRUE(native().webPopupURL().empty());
    EXPECT_EQ(trace("web-popup-close").size(), 1u);
    ASSERT_EQ(trace("url").size(), 1u);
    EXPECT_EQ(trace("url")[0]["url"], "mailto:support@example.com?subject=%E3%80%90");

    native().analyticsInit("UA-TEST", false);
    native().analyticsLog("headless", "play", "level12hard", 1);
    auto a = trace("analytics");
    // One line for one logged event: analyticsInit() adds none of this kind.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]["category"], "headless");
    EXPECT_EQ(a[0]["action"], "play");
    EXPECT_EQ(a[0]["label"], "level12hard");
    EXPECT_EQ(a[0]["value"], 1);

    // The test creates no file at this path, yet the share is expected to succeed and be recorded.
    auto shared = native().share({"", "https://store.example/app", "/tmp/share-mipotafu.jpg"});
    EXPECT_TRUE(shared.ok);
    ASSERT_EQ(native().shares().size(), 1u);
    EXPECT_EQ(trace("share")[0]["url"], "https://store.example/app");

    EXPECT_FALSE(engine().quitRequested());
    // Only raises a flag; the engine is still there to be asked about it afterwards.
    native().requestExit();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(NativeTest, NotificationsAreListedUntilCancelled) {
    // No frame is run in this test, so nothing gets delivered and only the cancel calls shorten
    // the list.
    auto a = native().scheduleNotification({1000, "こんばんは！", 0, "", {{"foo", "bar"}}});
    auto b = native().scheduleNotification({2000, "second", 1, "default", {}});
    auto c = native().scheduleNotification({3000, "third", 0, "", {}});
    EXPECT_TRUE(a != b && b != c && a != c);
    EXPECT_TRUE(native().cancelNotification(b));
    EXPECT_FALSE(native().cancelNotification(b));
    const auto& pending = native().scheduledNotifications();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, a);
    EXPECT_EQ(pending[0].request.custom["foo"], "bar");
    EXPECT_EQ(pending[1].id, c);
    native().cancelAllNotifications();
    EXPECT_TRUE(native().scheduledNotifications().empty());
    // Still three after every cancel: the trace keeps what was scheduled, not what is left.
    EXPECT_EQ(trace("notification").size(), 3u);
}
