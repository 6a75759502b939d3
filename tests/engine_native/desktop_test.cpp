// The desktop behaviour of the native services, run without a window: the engine uses the
// headless backend, but its config says "not headless", so alerts are drawn and files are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/trace.hpp"
#include "support/headless.hpp"

namespace fs = std::filesystem;

namespace {

// Config hook that each Headless here is built with. Fixing the share file name lets the share
// test name the exact path it expects.
void desktop(eng::EngineConfig& config) {
    config.headless = false;
    config.shareFileName = "shared-by-test.jpg";
}

// The buttons of the dialog on screen, in order: the rectangles that listen for taps.
std::vector<eng::DisplayObject*> dialogButtons(eng::Group& group) {
    // Walks the tree depth first, so buttons in nested groups come out in child order. A group
    // itself is never returned, even if it listens for taps, and a listener 300 or wider is left
    // out as too big for a button. The pointers do not own anything: use them only while the
    // dialog is still up.
    std::vector<eng::DisplayObject*> out;
    for (const auto& child : group.children()) {
        if (auto* g = dynamic_cast<eng::Group*>(child.get())) {
            auto inner = dialogButtons(*g);
            out.insert(out.end(), inner.begin(), inner.end());
        } else if (child->hasTapListeners() && child->width() < 300) {
            out.push_back(child.get());
        }
    }
    return out;
}

// Began and ended share touch id 0 and one point, so they read as a tap and not a drag. The frames
// run before returning let the caller check the outcome at once.
void tapAt(eng::Engine& engine, double x, double y) {
    engine.input().injectTouch(eng::TouchPhase::began, 0, x, y);
    engine.input().injectTouch(eng::TouchPhase::ended, 0, x, y);
    engine.runFrames(2);
}

// Sends both phases, so a listener that counts every key event counts two for one press.
void pressKey(eng::Engine& engine, const std::string& key) {
    engine.input().injectKey(key, eng::KeyPhase::down);
    engine.input().injectKey(key, eng::KeyPhase::up);
    engine.runFrames(2);
}

class DesktopTest : public testing::Test {
protected:
    // Must stay above dir, whose initializer calls headless.dataDir(): members are built in
    // declaration order. The engine is asked for on each call and not stored, because relaunch()
    // hands back an engine of its own.
    testsupport::Headless headless{desktop};
    eng::Engine& engine() { return headless.engine(); }
    eng::Native& native() { return engine().native(); }
    const fs::path& dir = headless.dataDir();
};

}  // namespace

TEST_F(DesktopTest, DialogIsAnsweredByKeysAndClicksAndBlocksTheGameBeneath) {
    int gameTouches = 0, gameKeys = 0;
    auto under = eng::newRect(engine().root(), 160, 240, 320, 480);
    // The comma expression counts the touch and then returns true. The counters can stay at 0 only
    // if the dialog takes the input before the game does.
    under->addTouchListener([&](const eng::TouchEvent&) { return ++gameTouches, true; });
    engine().input().addKeyListener([&](const eng::KeyEvent&) { return ++gameKeys, true; });

    // Button numbers start at 1. Back on the first dialog gives 2 (its last button), the tap on
    // the middle of three gives 2, and enter on the third gives 1, so the list ends as 2, 2, 1.
    std::vector<int> answers;
    auto answer = [&](int i) { answers.push_back(i); };
    native().showAlert("ゲームの終了", "アプリを終了しますか？", {"はい", "いいえ"}, answer);
    native().showAlert("second", "", {"A", "B", "C"}, answer);
    native().showAlert("third", "", {"OK", "Cancel"}, answer);
    EXPECT_EQ(engine().systemLayer().numChildren(), 1);  // one dialog at a time

    pressKey(engine(), "back");  // Escape: the last button
    tapAt(engine(), 5, 5);       // on the dimmed blocker: swallowed
    EXPECT_EQ(answers, (std::vector<int>{2}));
    EXPECT_EQ(gameTouches, 0);
    EXPECT_EQ(gameKeys, 0);

    auto buttons = dialogButtons(engine().systemLayer());
    ASSERT_EQ(buttons.size(), 3u);
    // World coordinates make the tap land on the button however deeply it is nested. They are read
    // before the tap, since answering takes the dialog down.
    auto b = buttons[1]->worldBounds();
    tapAt(engine(), (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_EQ(answers, (std::vector<int>{2, 2}));

    pressKey(engine(), "enter");
    EXPECT_EQ(answers, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(engine().systemLayer().numChildren(), 0);
    EXPECT_EQ(engine().trace().linesOf("alert-choice").size(), 3u);

    pressKey(engine(), "back");  // with no dialog the game hears keys again
    EXPECT_EQ(gameKeys, 2);
}

TEST_F(DesktopTest, NotificationsOutliveTheRunAndDueOnesAreDelivered) {
    // Of three scheduled, one is cancelled and the one due at second 1 fires on the first frame,
    // which leaves only this far one in the list.
    const double farAway = 4e9;  // seconds since the epoch, in the 2090s
    auto kept = native().scheduleNotification({farAway, "later", 0, "", {{"foo", "bar"}}});
    auto cancelled = native().scheduleNotification({farAway + 1, "cancelled", 0, "", {}});
    native().scheduleNotification({1, "long overdue", 0, "", {}});
    native().cancelNotification(cancelled);
    engine().runFrames(1);
    ASSERT_EQ(native().scheduledNotifications().size(), 1u);
    EXPECT_EQ(engine().trace().linesOf("notification-fired").size(), 1u);

    headless.relaunch();
    const auto& pending = native().scheduledNotifications();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, kept);
    EXPECT_EQ(pending[0].request.alert, "later");
    EXPECT_EQ(pending[0].request.custom["foo"], "bar");
    // Compared with the cancelled entry, which is no longer in the list: the next id has to be
    // above that one too, not just above the survivors.
    EXPECT_GT(native().scheduleNotification({farAway, "new", 0, "", {}}), cancelled);  // ids never reused
}

TEST(DesktopFiles, UnreadableNotificationFileIsSetAsideNotLost) {
    testsupport::Headless headless{desktop};
    const auto& dir = headless.dataDir();
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before relaunch() reads it.
    std::ofstream(dir / "notifications.json") << "{ not json";
    EXPECT_TRUE(headless.relaunch().native().scheduledNotifications().empty());
    EXPECT_TRUE(fs::exists(dir / "notifications.json.bad"));
}

TEST_F(DesktopTest, AnalyticsEventsAreAppendedAsJsonLines) {
    native().analyticsLog("desk", "login", "", 1);
    native().analyticsLog("desk", "play", "level3", 2);
    // Read straight after the calls with the engine still running, so each event must have reached
    // the file by the time analyticsLog() returns.
    std::ifstream in(dir / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["action"], "play");
    EXPECT_EQ(lines[1]["label"], "level3");
    EXPECT_EQ(lines[1]["value"], 2);
    EXPECT_TRUE(lines[1].contains("time"));
}

TEST_F(DesktopTest, SharedPictureLandsInThePicturesFolder) {
    auto pictures = dir / "Pictures";
    fs::create_directories(pictures);
    // Set before share() and unset at the end, so that later tests in this process do not inherit
    // it. The checks between are EXPECTs, which do not return early and skip the cleanup.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    auto source = dir / "tmp-share.jpg";
    std::ofstream(source) << "jpeg bytes";

    auto ok = native().share({"", "https://store.example/app", source});
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.savedPath, pictures / "shared-by-test.jpg");
    EXPECT_TRUE(fs::exists(ok.savedPath));

    // A source that does not exist is reported through ok and error in the result, not by an
    // exception.
    auto missing = native().share({"", "", dir / "no-such.jpg"});
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    unsetenv("XDG_PICTURES_DIR");
}

TEST_F(DesktopTest, RewardedVideoFailsAtOnceForWantOfANetwork) {
    EXPECT_TRUE(native().isSimulator());
    std::vector<nlohmann::json> heard;
    // The listener is registered first, so the failure has somewhere to go. One frame is enough
    // for it to arrive, and it arrives once.
    native().initAds([&](const nlohmann::json& e) { heard.push_back(e); });
    native().showRewardedVideo();
    engine().runFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["phase"], "failed");
}
