// The success panel: what each mode shows, the best score, the stars, the buttons and where they
// lead, the review request, and the read mark set by the first clear of level 1.
#include <gtest/gtest.h>

#include <filesystem>

#include "../result/game_fixture.hpp"
#include "app/component/capture.hpp"
#include "app/component/panel/success.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "eng/native.hpp"

namespace success = app::component::panel::success;
namespace names = app::view::names;
namespace user = app::model::user;
using nlohmann::json;

namespace {

constexpr const char* kSuccessSound = "blackout_harp1";

// Content y of a panel point: the panel sits 70 above centre in level mode (20 otherwise), at 1.2.
double screenY(double panelY, bool levelMode) { return 240 - (levelMode ? 70 : 20) + 1.2 * panelY; }
// There is no mode offset across: x -50 gives 100 and x 50 gives 220. Down the screen, y 78 in
// level mode gives 240 - 70 + 93.6 = 263.6.
double screenX(double panelX) { return 160 + 1.2 * panelX; }

// Opens panels straight from a record, without playing a stage, and presses their buttons by real
// taps at the place where each button is drawn.
class SuccessPanel : public screens::GameTest {
protected:
    // The shared pointer keeps the panel object alive after it has left the screen, which lets a
    // test ask isRemoved() once it has gone.
    std::shared_ptr<success::SuccessPanel> open(json record) {
        auto panel = success::create(std::move(record));
        engine().runFrames(1);
        return panel;
    }
    static json levelRecord(int level, int stars, long long score = 300) {
        return {{"mode", "level"}, {"level", level}, {"isHard", false}, {"score", score}, {"star", stars}};
    }
    // Without this mark a clear of level 1 counts as the first play, which changes the buttons and
    // where they lead.
    void readTutorial() { app::model::tutorial::markRead("stage1"); }
    // The position is read from the button and not fixed, because the first-play panel moves it
    // from x 50 to x 0.
    void pressNext(const success::SuccessPanel& p) {
        tap(screenX(p.nextButton()->x), screenY(p.nextButton()->y, p.mode == "level"));
    }
    void pressRetry(const success::SuccessPanel& p) {
        tap(screenX(p.retryButton()->x), screenY(p.retryButton()->y, p.mode == "level"));
    }
    bool reviewAsked() {
        for (const auto& a : engine().native().openAlerts())
            if (a.title == "アプリのレビューをお願いします!") return true;
        return false;
    }
};

// Times are in hundredths of a second and fractions are cut off, not rounded: 6543.87 becomes
// 6543, which is 65 seconds and 43 hundredths, so 01:05:43. Minutes do not roll over into hours,
// so 600000 gives 100:00:00, and a negative time shows as zero.
TEST(SuccessTimeText, MinutesSecondsAndHundredths) {
    const std::pair<double, const char*> cases[] = {
        {6543, "01:05:43"}, {6543.87, "01:05:43"}, {0, "00:00:00"}, {99.99, "00:00:99"},
        {6000, "01:00:00"}, {600000, "100:00:00"}, {-5, "00:00:00"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(success::timeText(t), text) << t;
}

// Two conditions have to hold: the level is at least 10 and divides by 3. So 9 fails on the first,
// 10 and 11 on the second, and 12 is the first to ask; 198 asks and 200 does not. A record without
// a level does not ask.
TEST(SuccessReviewRule, LevelsFromTenEveryThird) {
    const std::pair<std::optional<int>, bool> cases[] = {
        {std::nullopt, false}, {3, false}, {9, false}, {10, false}, {11, false}, {12, true}, {15, true}, {18, true},
        {200, false}, {198, true},
    };
    for (const auto& [level, asks] : cases) EXPECT_EQ(success::asksForReview(level), asks) << level.value_or(-1);
}

struct ModeCase {
    const char* name;
    json record;
    long long storedBefore;  // the best stored before the play; 0: none
    std::string scoreShown, bestShown;
    bool newBest;
    std::optional<std::string> rank;
};

TEST_F(SuccessPanel, EachModeShowsItsScoreBestAndRank) {
    // In time attack the lower time wins: 13000 leaves a best of 5000 standing, shown as 00:50:00,
    // while 6000.5 beats 9000. In challenge and level mode the higher score wins, so 450 leaves
    // 500 standing. A challenge score of 0 is no new best even when nothing is stored. Levels have
    // no rank.
    const ModeCase cases[] = {
        {"time attack, first record", {{"mode", "timeattack"}, {"score", 6543.4}, {"star", 0}}, 0, "01:05:43",
         "01:05:43", true, "a"},
        {"time attack, slower than the record", {{"mode", "timeattack"}, {"score", 13000}, {"star", 0}}, 5000,
         "02:10:00", "00:50:00", false, "b"},
        {"time attack just above a minute", {{"mode", "timeattack"}, {"score", 6000.5}, {"star", 0}}, 9000,
         "01:00:00", "01:00:00", true, "a"},
        {"challenge ending at 0", {{"mode", "challenge"}, {"score", 0}, {"star", 0}}, 0, "0", "0", false, "b"},
        {"challenge record", {{"mode", "challenge"}, {"score", 100000}, {"star", 0}}, 20, "100000", "100000", true,
         "s"},
        {"level", levelRecord(7, 2, 450), 500, "450", "500", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new boot, because the best scores saved by one row would
        // otherwise count against the next one of the same mode.
        boot();
        const std::string mode = c.record["mode"];
        // Best scores are kept per level in level mode; the other modes have no level and pass
        // none.
        const auto level = c.record.contains("level") ? std::optional<int>(c.record["level"].get<int>()) : std::nullopt;
        if (c.storedBefore) {
            ASSERT_TRUE(user::saveHighScore(c.storedBefore, mode, level));
        }
        auto p = open(c.record);
        EXPECT_EQ(p->scoreText()->text(), c.scoreShown);
        EXPECT_EQ(p->bestText()->text(), c.bestShown);
        EXPECT_EQ(p->isHighscore, c.newBest);
        EXPECT_EQ(p->newBestBadge() != nullptr, c.newBest && mode != "level");
        EXPECT_EQ(p->rank, c.rank);
        if (c.rank) {
            EXPECT_EQ(p->rankImage()->path(), "images/tafu/panel/rank_" + *c.rank + ".png");
        }
        EXPECT_EQ(p->starList.size(), mode == "level" ? 3u : 0u);
        EXPECT_EQ(p->record()["score"].is_string(), mode == "timeattack") << "the record leaves with the time text";
        EXPECT_TRUE(playedSound(kSuccessSound));
        // By then the panel has faded in, so its alpha and the camera's can be compared with
        // exactly 1.
        run(1000);
        EXPECT_DOUBLE_EQ(p->alpha, 1);
        EXPECT_EQ(p->shareButton()->isVisible && p->shareButton()->alpha == 1, mode == "level")
            << "the camera belongs to level mode only";
        const auto& events = engine().native().analyticsEvents();
        // Asserted, not just expected, because back() on an empty list is undefined.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().action, "success");
    }
}

TEST_F(SuccessPanel, StarsLightOneEvery400msUpToTheCount) {
    readTutorial();
    auto p = open(levelRecord(4, 2));
    auto lit = [&] {
        int n = 0;
        // An unlit star rests at alpha 0.3. The tiny margin absorbs rounding, so a star counts as
        // lit as soon as it starts to brighten.
        for (const auto& s : p->starList) n += s->alpha > 0.3 + 1e-9;
        return n;
    };
    // The checks stand on either side of the first star's start, at 370 and 450 ms, then one
    // interval later at 850 ms.
    run(370);
    EXPECT_EQ(lit(), 0);
    run(80);  // 450 ms
    EXPECT_EQ(lit(), 1);
    EXPECT_NE(p->starList[0]->rotation, 0) << "a lighting star swings";
    run(400);  // 850 ms
    EXPECT_EQ(lit(), 2);
    // This brings the total to 2350 ms. A third star would have started by about 1250 ms, so
    // finding it still dim below shows that the count of 2 stopped it.
    run(1500);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(p->starList[i]->alpha, 1);
        EXPECT_DOUBLE_EQ(p->starList[i]->xScale, 0.7);
        EXPECT_DOUBLE_EQ(p->starList[i]->rotation, 0) << "the swing stops after 400 ms";
    }
    EXPECT_DOUBLE_EQ(p->starList[2]->alpha, 0.3);
    EXPECT_DOUBLE_EQ(p->starList[2]->xScale, 0.35);
}

TEST_F(SuccessPanel, FirstClearOfLevelOneOffersOnlyOkWhichMarksTheTutorialReadAndGoesToTheTop) {
    // The tutorial is deliberately left unread here, which is what makes this clear the first
    // play.
    auto p = open(levelRecord(1, 3));
    ASSERT_TRUE(p->isFirstPlay());
    EXPECT_DOUBLE_EQ(p->nextButton()->x, 0);
    EXPECT_DOUBLE_EQ(p->retryButton()->alpha, 0);
    EXPECT_FALSE(p->retryButton()->isEnabled());
    run(500);
    // Lands at (100, 263.6). The retry button is invisible and disabled, so the tap must neither
    // close the panel nor set the read mark.
    tap(screenX(-50), screenY(78, true));  // where retry would be
    run(400);
    EXPECT_FALSE(p->isRemoved());
    EXPECT_FALSE(app::model::tutorial::isRead("stage1"));

    pressNext(*p);
    EXPECT_FALSE(app::model::tutorial::isRead("stage1")) << "marked only once the panel has gone";
    run(400);
    EXPECT_TRUE(p->isRemoved());
    EXPECT_TRUE(app::model::tutorial::isRead("stage1"));
    EXPECT_EQ(lastEntered().name, names::TOP);

    // The same record again: only the read mark differs now, and it brings back both buttons and
    // sends next to the level select.
    auto again = open(levelRecord(1, 3));
    EXPECT_FALSE(again->isFirstPlay());
    EXPECT_DOUBLE_EQ(again->nextButton()->x, 50);
    EXPECT_DOUBLE_EQ(again->retryButton()->alpha, 1);
    pressNext(*again);
    run(400);
    EXPECT_EQ(lastEntered().name, names::SELECT_STAGE);
}

TEST_F(SuccessPanel, NextAsksForAReviewOnEveryThirdLevelFromTwelveAndRetryNever) {
    readTutorial();
    const std::pair<int, bool> levels[] = {{9, false}, {10, false}, {12, true}, {15, true}, {16, false}};
    for (const auto& [level, asks] : levels) {
        SCOPED_TRACE(level);
        auto p = open(levelRecord(level, 1));
        run(500);
        pressNext(*p);
        // Checked before any time passes: the request comes with the press itself, not after the
        // panel has faded.
        EXPECT_EQ(reviewAsked(), asks);
        run(400);
        EXPECT_EQ(lastEntered().name, names::SELECT_STAGE);
        EXPECT_EQ(lastEntered().params["level"], level) << "the level select scrolls to the level";
        while (!engine().native().openAlerts().empty()) engine().native().pressAlertButton(3);
    }
    // Level 12 is one where next does ask, so the missing request is down to the retry button and
    // not to the level.
    auto p = open(levelRecord(12, 1));
    run(500);
    pressRetry(*p);
    run(400);
    EXPECT_FALSE(reviewAsked());
}

TEST_F(SuccessPanel, RetryRestartsTheSameRecordAndReleasesTheCapture) {
    readTutorial();
    // Makes a real capture file; the record's "capture" entry is how the panel learns which one to
    // release.
    const auto capture = app::component::capture::create();
    ASSERT_FALSE(capture.empty());
    ASSERT_TRUE(std::filesystem::exists(capture));
    auto record = levelRecord(21, 3, 800);
    record["isHard"] = true;
    record["capture"] = capture;
    auto p = open(record);
    run(500);
    pressRetry(*p);
    pressRetry(*p);  // a second press while it fades changes nothing
    // Halfway through the 200 ms fade, the panel and its file must both still exist. The next 200
    // ms bring the total to 300, past the end of the fade.
    run(100);
    EXPECT_FALSE(p->isRemoved()) << "the panel fades for 200 ms first";
    EXPECT_TRUE(std::filesystem::exists(capture));
    run(200);
    EXPECT_TRUE(p->isRemoved());
    EXPECT_FALSE(std::filesystem::exists(capture));
    EXPECT_FALSE(app::component::capture::isLive(capture));
    auto stage = lastEntered();
    EXPECT_EQ(stage.name, names::STAGE);
    // The whole record goes back to the stage, score and stars included, except for the capture
    // that has just been deleted.
    EXPECT_EQ(stage.params, (json{{"mode", "level"}, {"level", 21}, {"isHard", true}, {"score", 800}, {"star", 3}}));
    // Looking at the last entry alone would miss a double start, so the entries are counted: the
    // second press must not have added one.
    int stageEntries = 0;
    for (const auto& e : entered()) stageEntries += e.name == names::STAGE;
    EXPECT_EQ(stageEntries, 1);
}

// Neither mode has a level to return to, so next leads to the top and not to the level select,
// with the mode passed along.
TEST_F(SuccessPanel, TimeAttackAndChallengeLeadToTheTop) {
    for (const char* mode : {"timeattack", "challenge"}) {
        SCOPED_TRACE(mode);
        auto p = open({{"mode", mode}, {"score", 7000}, {"star", 0}});
        run(500);
        pressNext(*p);
        run(400);
        EXPECT_EQ(lastEntered().name, names::TOP);
        EXPECT_EQ(lastEntered().params["mode"], mode);
    }
}

TEST_F(SuccessPanel, TheStageBeneathCannotBeTouched) {
    int taps = 0;
    // Centred on the screen and as large as it, the rectangle gets a tap anywhere unless something
    // above stops it. It has to be made before the panel so that it lies beneath.
    auto under = eng::newRect(engine().root(), 160, 240, 320, 480);
    under->addTapListener([&](const eng::TapEvent&) { return ++taps, true; });
    auto p = open(levelRecord(5, 1));
    run(500);
    // Both points are near the corners, away from the panel's buttons, so this shows that the
    // whole screen is covered.
    tap(20, 20);
    tap(300, 460);
    EXPECT_EQ(taps, 0);
    pressRetry(*p);
    run(400);
    tap(20, 20);
    EXPECT_EQ(taps, 1) << "once the panel has gone the stage takes taps again";
}

}  // namespace
