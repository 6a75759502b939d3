// The top screen's mode dial: what it shows for the player's progress, snapping after a drag,
// side taps, the tap gate, the glows, and choosing a mode.
#include <cmath>

#include "screens_fixture.hpp"

#include "app/component/panel/setting.hpp"
#include "app/component/ui/rotationbtn.hpp"
#include "app/events.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/top.hpp"
#include "eng/bus.hpp"

namespace {

namespace dial = app::component::ui::rotationbtn;
namespace names = app::view::names;
namespace user = app::model::user;
using eng::TouchPhase;

constexpr double twoPi = 2 * std::numbers::pi;
// The values double as indexes into the dial's buttons() and as positions in slots(), so their
// order must match the order in which the dial holds its buttons.
enum Button { LEVEL = 0, CHALLENGE = 1, TIMEATTACK = 2 };

// The helpers look up the scene, dial and buttons anew on each call, because start() replaces the
// engine and each entry into the top screen builds another dial. Don't keep a reference across
// either.
class DialTest : public screentest::ScreenTest {
protected:
    /// Enters the top screen with levels 1..cleared done.
    void enterTop(int cleared) {
        clearLevels(cleared);
        enter(names::TOP);
    }
    app::view::top::Top& top() { return scene<app::view::top::Top>(names::TOP); }
    dial::Dial& theDial() { return *top().dial(); }
    dial::DialButton& button(Button b) { return *theDial().buttons()[b]; }
    /// The slot (0 front, 1, 2) a button rests on; -1 between slots.
    int slotOf(Button b) {
        const double a = dial::normalise(button(b).rad);
        // Angles are compared with a tolerance because a turn ends on a computed value. The front
        // slot can be written two ways: an angle a hair below 2 pi is at the front too, yet lies
        // almost a full turn from 0, so it gets its own check.
        for (int k = 0; k < 3; ++k)
            if (std::abs(a - dial::SLOTS[k]) < 1e-6 || (k == 0 && std::abs(a - twoPi) < 1e-6)) return k;
        return -1;
    }
    std::vector<int> slots() { return {slotOf(LEVEL), slotOf(CHALLENGE), slotOf(TIMEATTACK)}; }
    // Each touch() runs one frame, so the dial sees a finger moving in four equal steps:
    // drag(-110) passes x = 132.5, 105 and 77.5 and lets go at 50. The snap is still to come on
    // return, so callers run the engine before they look at the slots.
    void drag(double dx) {
        touch(TouchPhase::began, 160, 300);
        for (int i = 1; i <= 4; ++i) touch(TouchPhase::moved, 160 + dx * i / 4, 300);
        touch(TouchPhase::ended, 160 + dx, 300);
    }
    std::string texts() { return theDial().title().text() + "|" + theDial().subTitle().text(); }
    // Returns a handle for counted(), which counts from now on and only on the current engine's
    // bus. The observer shares ownership of the number, so it stays valid however counters_ grows
    // and whichever of the two goes first.
    int count(const char* event) {
        auto n = std::make_shared<int>(0);
        engine().bus().observe(event, [n](const eng::Bus::Args&) { ++*n; });
        counters_.push_back(n);
        return static_cast<int>(counters_.size()) - 1;
    }
    int counted(int counter) { return *counters_[counter]; }

private:
    std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(DialTest, ShowsLocksAndTextsForTheProgress) {
    struct Case {
        int cleared;
        const char* levelSub;
        double challengeAlpha, timeattackAlpha;
    };
    // The rows sit on the unlock steps: 5 cleared levels open challenge, 30 open time attack, and
    // a closed mode is drawn at half alpha. The subtitle names the level after the last cleared
    // one, until at 200 it reports completion.
    const Case cases[] = {
        {0, "レベル1", 0.5, 0.5},
        {5, "レベル6", 1, 0.5},
        {30, "レベル31", 1, 1},
        {200, "コンプリート！", 1, 1},
    };
    for (const auto& c : cases) {
        start();
        enterTop(c.cleared);
        SCOPED_TRACE(c.cleared);
        EXPECT_EQ(texts(), std::string("レベルチャレンジ|") + c.levelSub);
        EXPECT_EQ(button(LEVEL).alpha, 1);
        EXPECT_EQ(button(CHALLENGE).alpha, c.challengeAlpha);
        EXPECT_EQ(button(TIMEATTACK).alpha, c.timeattackAlpha);
        EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(theDial().aura().alpha, 1);

    }
}

TEST_F(DialTest, DragSnapsToTheNearestSlot) {
    struct Case {
        double dx;
        std::vector<int> slots;  // level, challenge, time attack
        const char* texts;
    };
    // The first two rows bracket the tipping point: 100 units fall back, 110 move on by one slot.
    // A leftward drag takes each button to the slot one lower, with slot 0 wrapping to 2, and a
    // rightward one does the reverse.
    const Case cases[] = {
        {-100, {0, 1, 2}, "レベルチャレンジ|レベル31"},                 // not far enough: back home
        {-110, {2, 0, 1}, "無限チャレンジ|ベスト: --"},                  // level to 4 pi / 3, challenge in front
        {110, {1, 2, 0}, "タイムアタック|ベスト: --"},                   // the other way round
        {-320, {2, 0, 1}, "無限チャレンジ|ベスト: --"},                  // half a turn: nearest slot wins
    };
    for (const auto& c : cases) {
        start();
        enterTop(30);
        SCOPED_TRACE(c.dx);
        drag(c.dx);
        engine().runFor(600);
        EXPECT_EQ(slots(), c.slots);
        EXPECT_EQ(texts(), c.texts);
        for (auto& b : theDial().buttons()) {
            const auto p = dial::placement(b->rad);
            EXPECT_NEAR(b->x, p.x, 1e-9);
            EXPECT_NEAR(b->y, p.y, 1e-9);
        }
        // The front button is drawn on top of the other two.
        auto& kids = theDial().children();
        // c.slots is ordered by button, so the position of the 0 in it is the front button's
        // index: {2, 0, 1} gives 1, challenge.
        const auto& front = *theDial().buttons()[std::find(c.slots.begin(), c.slots.end(), 0) - c.slots.begin()];
        for (auto& b : theDial().buttons())
            if (b.get() != &front) {
                EXPECT_LT(theDial().indexOf(b.get()), theDial().indexOf(&front));
            }
        EXPECT_EQ(kids.back().get(), &theDial().touchArea());
        EXPECT_TRUE(dial::tapGateOpen());

    }
}

TEST_F(DialTest, SideTapsTurnTheTappedModeToTheFront) {
    enterTop(30);
    user::saveHighScore(6543, "timeattack");
    user::saveHighScore(1234, "challenge");
    enter(names::TOP);  // the dial is rebuilt at every entry, so it reads the new records

    tapOn(button(CHALLENGE));
    EXPECT_FALSE(theDial().title().isVisible);
    engine().runFor(700);  // the turn and the glows' return
    EXPECT_EQ(slots(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(texts(), "無限チャレンジ|ベスト: 1234");
    EXPECT_TRUE(theDial().title().isVisible);
    EXPECT_EQ(theDial().aura().alpha, 1);

    tapOn(button(TIMEATTACK));
    engine().runFor(600);
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(texts(), "タイムアタック|ベスト: 01:05:43");

    tapOn(button(LEVEL));
    engine().runFor(600);
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(texts(), "レベルチャレンジ|レベル31");
    EXPECT_TRUE(stageEntries.empty()) << "side taps never choose";
}

TEST_F(DialTest, LockedModeInFrontHasNoGlowAndCannotBeChosen) {
    enterTop(0);
    const int chosen = count(app::events::SELECT_MODE);
    tapOn(button(TIMEATTACK));
    engine().runFor(700);
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(texts(), "タイムアタック|レベル30クリアでアンロック");
    EXPECT_EQ(theDial().aura().alpha, 0);
    EXPECT_EQ(theDial().aura2().alpha, 0);

    tapOn(button(TIMEATTACK));  // now in front, but locked
    // A real choice changes the scene within about 900 ms, so waiting 1200 leaves room for a wrong
    // one to show.
    engine().runFor(1200);
    EXPECT_EQ(counted(chosen), 0);
    EXPECT_EQ(currentScene(), names::TOP);
    EXPECT_TRUE(stageEntries.empty());

    drag(-110);  // challenge to the front: also locked
    engine().runFor(700);
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2}));  // from time attack in front, one slot on
    // The same drag again: {0, 1, 2} becomes {2, 0, 1}, which puts the locked challenge in front.
    drag(-110);
    engine().runFor(700);
    EXPECT_EQ(texts(), "無限チャレンジ|レベル5クリアでアンロック");
    EXPECT_EQ(theDial().aura().alpha, 0);
}

TEST_F(DialTest, TapsDuringATurnAreRefusedAndANewTouchStopsIt) {
    enterTop(30);
    tapOn(button(CHALLENGE));
    engine().runFor(100);
    EXPECT_FALSE(dial::tapGateOpen());
    EXPECT_TRUE(theDial().isTurning());

    // A new touch stops the turn where it is; the release snaps from there.
    const double stoppedAt = (touch(TouchPhase::began, 160, 300), button(LEVEL).rad);
    engine().runFrames(5);
    EXPECT_EQ(button(LEVEL).rad, stoppedAt);
    touch(TouchPhase::ended, 160, 300);  // a tap on nothing: the gate is still shut
    // Which slot wins depends on how far the turn had got when the touch stopped it, so the order
    // expected below is tied to the 100 ms wait above.
    engine().runFor(600);
    EXPECT_NE(slotOf(LEVEL), -1) << "no button is left between slots";
    EXPECT_EQ(slots(), (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(dial::tapGateOpen());

    // A tap on a side button while the dial turns does nothing.
    tapOn(button(TIMEATTACK));
    engine().runFor(100);
    // tapOn() aims at where the button is at this moment, partway through its turn. Were the tap
    // accepted, level would end in front as {0, 1, 2}.
    tapOn(button(LEVEL));
    engine().runFor(700);
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 0})) << "the second tap was refused";
}

TEST_F(DialTest, ChoosingAModeFliesOutAndEntersItsScene) {
    struct Case {
        Button button;
        const char* scene;
        bool readsTopTutorial;
    };
    const Case cases[] = {
        {LEVEL, names::SELECT_STAGE, true},
        {CHALLENGE, names::STAGE, false},
        {TIMEATTACK, names::STAGE, false},
    };
    for (const auto& c : cases) {
        start();
        enterTop(30);
        SCOPED_TRACE(c.scene);
        if (c.button != LEVEL) {
            tapOn(button(c.button));
            engine().runFor(600);
        }
        // Made anew in each row, because the counter of the row before belonged to the bus of an
        // engine that start() has since destroyed.
        const int chosen = count(app::events::SELECT_MODE);
        tapOn(button(c.button));
        tapOn(button(c.button));  // a second tap while flying out changes nothing
        EXPECT_EQ(counted(chosen), 1);
        EXPECT_EQ(app::model::tutorial::isRead("top"), c.readsTopTutorial);
        // The waits enclose the scene change: not yet after 700 ms, done after 900. The dial's
        // home is y = 290, and a greater y means it is on its way down.
        engine().runFor(700);
        EXPECT_EQ(currentScene(), names::TOP) << "still flying out";
        EXPECT_GT(top().dial()->y, 290);
        engine().runFor(200);
        EXPECT_EQ(currentScene(), c.scene);
        if (c.button != LEVEL) {
            ASSERT_EQ(stageEntries.size(), 1u);
            EXPECT_EQ(stageEntries[0], (nlohmann::json{{"mode", button(c.button).entry.mode}}));
            EXPECT_FALSE(stageEntries[0].contains("level"));
        }

    }
}

TEST_F(DialTest, ComingBackFliesHomeWithAFreshDial) {
    enterTop(0);
    // A weak reference, so the test itself doesn't keep the old dial alive; below, either
    // destroyed or merely removed from the display counts as gone.
    eng::WeakObject first = top().dial()->weak_from_this();
    tapOn(button(LEVEL));
    engine().runFor(1500);
    ASSERT_EQ(currentScene(), names::SELECT_STAGE);
    EXPECT_NEAR(top().logo().y, -160, 1e-9);
    EXPECT_NEAR(top().notice().y, 640, 1e-9);

    clearLevels(5);  // challenge opens while the player is away
    enter(names::TOP, nlohmann::json::object(), 1200);
    EXPECT_TRUE(first.expired() || first.lock()->isRemoved()) << "the old dial is gone";
    EXPECT_EQ(top().dial()->parent(), &top().view());
    const auto home = app::view::top::homePositions(0);
    EXPECT_NEAR(top().logo().y, home.logo, 1e-9);
    EXPECT_NEAR(top().centre().y, home.centre, 1e-9);
    EXPECT_NEAR(top().dial()->y, home.dial, 1e-9);
    EXPECT_NEAR(top().settingsButton().y, home.settings, 1e-9);
    EXPECT_EQ(button(CHALLENGE).alpha, 1);
    EXPECT_EQ(texts(), "レベルチャレンジ|レベル6");
}

TEST_F(DialTest, ReturningFromATimeAttackStartsAgainFromLevelMode) {
    enterTop(30);
    tapOn(button(TIMEATTACK));
    engine().runFor(600);
    tapOn(button(TIMEATTACK));  // chosen: the dial is left with time attack in front
    engine().runFor(1000);
    ASSERT_EQ(currentScene(), names::STAGE);

    // What the success panel hands on after a won time attack.
    user::saveHighScore(10886, "timeattack");
    // The mode in these parameters must not decide what the dial shows: it opens on level mode
    // although time attack was in front when the player left.
    enter(names::TOP, {{"mode", "timeattack"}, {"isHard", false}, {"score", "01:48:86"}, {"percent", 0.96}, {"star", 0}});
    EXPECT_EQ(slots(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(theDial().title().isVisible && theDial().subTitle().isVisible);
    EXPECT_EQ(texts(), "レベルチャレンジ|レベル31");
    EXPECT_EQ(theDial().aura().alpha, 1);
    // The gate belongs to the module, not to one dial, so a gate left shut by the choice above
    // would also block the new dial.
    EXPECT_TRUE(dial::tapGateOpen());

    tapOn(button(TIMEATTACK));
    engine().runFor(600);
    EXPECT_EQ(slotOf(TIMEATTACK), 0);
    EXPECT_EQ(texts(), "タイムアタック|ベスト: 01:48:86");
}

TEST_F(DialTest, TouchRaisesTheCharacterAndTheTurnsEndRaiseTheDial) {
    enterTop(30);
    auto& view = top().view();
    touch(TouchPhase::began, 160, 300);
    // A higher child index is drawn on top, so here the character covers the dial, and the order
    // flips back once the release has settled.
    EXPECT_GT(view.indexOf(&top().centre()), view.indexOf(top().dial()));
    touch(TouchPhase::ended, 160, 300);
    engine().runFor(600);
    EXPECT_GT(view.indexOf(top().dial()), view.indexOf(&top().centre()));
}

TEST_F(DialTest, SettingsButtonOpensTheSettings) {
    enterTop(0);
    tapOn(top().settingsButton());
    engine().runFor(700);
    auto& kids = engine().root().children();
    EXPECT_NE(dynamic_cast<app::component::panel::setting::SettingPanel*>(kids.back().get()), nullptr);
}

TEST(DialTimeText, MinutesSecondsHundredths) {
    struct Case {
        double hundredths;
        const char* text;
    };
    // The fraction of a hundredth is cut, not rounded, so 6543.9 reads like 6543: 65 s and 43
    // hundredths. Minutes don't roll over into hours: 600000 is 6000 s and prints as 100 minutes,
    // in three digits.
    const Case cases[] = {{0, "00:00:00"}, {6543, "01:05:43"}, {6543.9, "01:05:43"}, {599999, "99:59:99"},
                          {600000, "100:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(dial::timeText(c.hundredths), c.text) << c.hundredths;
}

}  // namespace
