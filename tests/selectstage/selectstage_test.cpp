// The level select: which levels are open, where the list comes to rest, the scroll bar, the
// stars under each number, and the way back.
#include <cmath>

#include "../top/screens_fixture.hpp"

#include "app/component/panel/collection.hpp"
#include "app/component/ui/levelbtn.hpp"
#include "app/model/user.hpp"
#include "app/view/selectstage.hpp"

namespace {

namespace names = app::view::names;
namespace user = app::model::user;
using app::view::selectstage::SelectStage;
using eng::TouchPhase;

class SelectStageTest : public screentest::ScreenTest {
protected:
    SelectStage& select() { return scene<SelectStage>(names::SELECT_STAGE); }
    eng::Group& slot(int n) { return select().levelButton(n); }
    // Relies on the picture being the slot's first child; the cast is unchecked, so a change in
    // the order of children would break it.
    eng::Image& face(int n) { return static_cast<eng::Image&>(*slot(n).child(0)); }
    double screenY(int n) {
        double x, y;
        whereIs(slot(n), x, y);
        return y;
    }
    double thumbY() { return select().scrollBar().thumb().y; }
    // Gives the positions in child order, and the tests compare whole lists, so both the number of
    // stars and the order they were added in matter. The path check leaves out the slot's other
    // pictures.
    std::vector<double> starXs(int n) {
        std::vector<double> xs;
        for (auto& c : slot(n).children())
            if (auto* img = dynamic_cast<eng::Image*>(c.get()); img && img->path() == "images/tafu/block/star.png")
                xs.push_back(img->x);
        return xs;
    }
};

TEST_F(SelectStageTest, LocksFollowTheNextLevelToClear) {
    struct Case {
        int cleared;  // levels 1..cleared have stars, so c = cleared + 1
        int level;
        double alpha;
        bool starts;
    };
    // Levels up to c + 2 are open. With none cleared c is 1, so 3 starts and 4 is dimmed; with ten
    // cleared c is 11, so 13 starts and 14 does not. Past level 200 the slots are invisible and
    // start nothing.
    const Case cases[] = {
        {0, 1, 1, true},     {0, 3, 1, true},   {0, 4, 0.5, false}, {0, 200, 0.5, false},
        {10, 13, 1, true},   {10, 14, 0.5, false},
        {200, 200, 1, true}, {200, 201, 0, false}, {200, 207, 0, false},
    };
    for (const auto& c : cases) {
        // Every case begins with a new game, as the cleared levels and the recorded stage entries
        // must not carry over.
        start();
        clearLevels(c.cleared);
        enter(names::SELECT_STAGE, {{"level", c.level}}, 2000);  // brings the level into view
        SCOPED_TRACE(std::to_string(c.cleared) + " cleared, level " + std::to_string(c.level));
        EXPECT_EQ(slot(c.level).alpha, c.alpha);
        tapOn(face(c.level));
        engine().runFrames(3);
        EXPECT_EQ(currentScene(), c.starts ? names::STAGE : names::SELECT_STAGE);
        if (c.starts) {
            ASSERT_EQ(stageEntries.size(), 1u);
            EXPECT_EQ(stageEntries[0], (nlohmann::json{{"mode", "level"}, {"level", c.level}, {"isHard", false}}));
        } else {
            EXPECT_TRUE(stageEntries.empty());
        }
    }
}

TEST_F(SelectStageTest, OnlyTheNextLevelBreathes) {
    clearLevels(4);
    enter(names::SELECT_STAGE);
    std::vector<double> scales5, scales6;
    // Twenty samples 50 ms apart cover one second. Level 6 is open as well, being within c + 2 =
    // 7, so its constant scale of 1 shows that breathing marks the next level and not every open
    // one.
    for (int i = 0; i < 20; ++i) {
        engine().runFor(50);
        scales5.push_back(slot(5).xScale);
        scales6.push_back(slot(6).xScale);
    }
    EXPECT_NE(*std::min_element(scales5.begin(), scales5.end()), *std::max_element(scales5.begin(), scales5.end()));
    EXPECT_EQ(*std::min_element(scales6.begin(), scales6.end()), 1);
    EXPECT_EQ(*std::max_element(scales6.begin(), scales6.end()), 1);
}

TEST_F(SelectStageTest, ScrollsTheTargetLevelToItsPlace) {
    struct Case {
        int screenW, screenH;
        int cleared;
        nlohmann::json params;
        int level;       // expected at y 416 of the content area
        double fraction;
    };
    // A fraction of -1 means that it is not checked. Without a level in the parameters the target
    // is the next one to clear, so 40 cleared leads to 41.
    const Case cases[] = {
        {320, 480, 0, nlohmann::json::object(), 1, 1},      // fresh: level 1, the very bottom
        {320, 480, 40, nlohmann::json::object(), 41, -1},   // the next level to clear
        {320, 480, 40, {{"level", 37}}, 37, -1},             // back from a play of level 37
        {640, 1136, 0, {{"level", 37}}, 37, -1},             // tall screen: the list starts above
        {640, 1136, 0, nlohmann::json::object(), 1, 1},
    };
    for (const auto& c : cases) {
        start(c.screenW, c.screenH);
        clearLevels(c.cleared);
        enter(names::SELECT_STAGE, c.params, 700);
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(screenY(c.level), 416, 1e-6);
        if (c.fraction >= 0) {
            EXPECT_NEAR(select().scrollFraction(), c.fraction, 1e-9);
            // The thumb travels 110 units: fraction 0 puts it at -58 and fraction 1 at -58 + 110 =
            // 52. The 700 ms given on entry outlast the 600 ms delay.
            EXPECT_NEAR(thumbY(), -58 + 110 * c.fraction, 1e-9) << "the thumb follows 600 ms after entry";
        }
    }
}

TEST_F(SelectStageTest, RemembersTheLastLevelAcrossEntries) {
    enter(names::SELECT_STAGE, {{"level", 37}});
    enter(names::TOP);
    enter(names::SELECT_STAGE);  // from the top screen, without a level
    // Nothing is cleared here, so without the memory the list would go to level 1.
    EXPECT_EQ(select().fromLevel(), 37);
    EXPECT_NEAR(screenY(37), 416, 1e-6);
}

TEST_F(SelectStageTest, WithEveryLevelClearedTheListRestsAtItsTop) {
    clearLevels(200);
    enter(names::SELECT_STAGE, nlohmann::json::object(), 2000);
    // The next level would be 201, whose slot is invisible. The scroll stops at 0 instead, which
    // leaves level 200 higher on the screen than the usual 416.
    EXPECT_EQ(select().scrollView().contentY(), 0) << "never scrolled past the top";
    EXPECT_LT(screenY(200), 416);
    for (int n = 201; n <= app::component::ui::levelbtn::SLOT_COUNT; ++n) EXPECT_EQ(slot(n).alpha, 0) << n;
}

TEST_F(SelectStageTest, ScrollBarTrackScrollsTheList) {
    for (auto [w, h] : {std::pair{320, 480}, std::pair{640, 1136}}) {
        start(w, h);
        clearLevels(40);
        enter(names::SELECT_STAGE);
        // Half of the height beyond 480, by which the bar moves down: 0 at 320x480. At 640x1136
        // the scale is 2 and the visible height 568, which makes it 44.
        const double hh = (engine().screen().visibleHeight() - 480) / 2;
        SCOPED_TRACE(hh);
        auto& scroll = select().scrollView();

        // The track runs from 190 to 300 before hh is added, so this is its top end.
        tap(304, 190 + hh);
        engine().runFor(100);
        EXPECT_NEAR(scroll.contentY(), 0, 1e-9);
        EXPECT_NEAR(thumbY(), -58, 1e-9);

        // Dragging along the track follows the finger, even past its ends.
        touch(TouchPhase::began, 304, 245 + hh);
        // 400 lies 100 past the lower end of the track, so the list has to stop at its bottom
        // instead of following on.
        touch(TouchPhase::moved, 304, 400 + hh);
        touch(TouchPhase::ended, 304, 400 + hh);
        engine().runFor(100);
        EXPECT_NEAR(scroll.contentY(), scroll.minContentY(), 1e-9);
        EXPECT_NEAR(thumbY(), 52, 1e-9);
        EXPECT_NEAR(screenY(1), 416, 1e-6) << "the bottom of the list is level 1 in its place";

        // 300 - 55 = 245 is halfway down the track, so the thumb belongs at -58 + 110 * 0.5 = -3.
        tap(304, 300 + hh - 55);  // the middle of the track
        engine().runFor(100);
        EXPECT_NEAR(select().scrollFraction(), 0.5, 1e-9);
        EXPECT_NEAR(thumbY(), -3, 1e-9);
    }
}

TEST_F(SelectStageTest, DraggingTheListMovesTheThumb) {
    clearLevels(40);
    enter(names::SELECT_STAGE);
    const double before = thumbY();
    touch(TouchPhase::began, 160, 200);
    // The finger moves down in ten steps and pulls the content along, so the list nears its top
    // and the fraction and thumb y both fall. The thumb has to keep up during the drag, with no
    // time run in between.
    for (int y = 220; y <= 400; y += 20) touch(TouchPhase::moved, 160, y);  // pull the list down: upwards in levels
    EXPECT_LT(thumbY(), before);
    EXPECT_NEAR(thumbY(), -58 + 110 * select().scrollFraction(), 1e-9);
    touch(TouchPhase::ended, 160, 400);
    EXPECT_TRUE(stageEntries.empty()) << "a drag is not a tap on a level";
}

TEST_F(SelectStageTest, StarsSitUnderTheNumber) {
    user::saveLevelStar(1, 1);
    user::saveLevelStar(2, 2);
    user::saveLevelStar(3, 3);
    enter(names::SELECT_STAGE);
    // The first star stands at -17 and each further one 16 to the right, giving -1 and 15. Fewer
    // stars are not centred again.
    EXPECT_EQ(starXs(1), (std::vector<double>{-17}));
    EXPECT_EQ(starXs(2), (std::vector<double>{-17, -1}));
    EXPECT_EQ(starXs(3), (std::vector<double>{-17, -1, 15}));
    EXPECT_TRUE(starXs(4).empty());
}

TEST_F(SelectStageTest, HeaderShowsShellsAndTheBackButtonLeaves) {
    user::point(57);
    enter(names::SELECT_STAGE);
    const auto& header = select().header();
    EXPECT_EQ(header.shells->text(), "57");
    EXPECT_EQ(header.group->y, 0);

    // The cloud shields the list: a tap on a level beneath it does nothing.
    tap(60, 60);
    engine().runFrames(2);
    EXPECT_TRUE(stageEntries.empty());

    // Buying through the header's collection button updates the count at once.
    tapOn(*header.collectionButton);
    engine().runFor(700);
    // The panel just opened is expected as the root's last child; anything else there makes the
    // cast null and ends the test.
    auto* panel = dynamic_cast<app::component::panel::collection::Panel*>(engine().root().children().back().get());
    ASSERT_NE(panel, nullptr);
    panel->choose(2);
    // The purchase waits for a native alert, and button 1 confirms it. The count then falls by 30,
    // from 57 to 27.
    ASSERT_TRUE(engine().native().pressAlertButton(1));
    engine().runFrames(1);
    EXPECT_EQ(header.shells->text(), "27");
    panel->close();
    engine().runFor(700);

    tapOn(*header.back);
    // The second tap arrives while the scene is already leaving and must not upset the change
    // under way.
    tapOn(*header.back);
    engine().runFor(300);
    EXPECT_EQ(currentScene(), names::SELECT_STAGE);
    // The scene is still the level select 300 ms after the taps and the top screen by 700 ms,
    // which leaves time for the header to slide from 0 up to -100.
    engine().runFor(400);
    EXPECT_EQ(currentScene(), names::TOP);
    EXPECT_EQ(header.group->y, -100);
}

}  // namespace
