// The stage scene itself: what each mode shows and where, the record it reads and passes on,
// the tutorial, the background tap, and leaving the scene.
#include <set>
#include <string>

#include "app/component/panel/success.hpp"
#include "app/model/tutorial.hpp"
#include "eng/display.hpp"
#include "eng/native.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;
namespace user = app::model::user;

// Each test enters the stage through enter(), which goes to the scene with a JSON record and runs
// two frames, and then reads the scene's hud() and play() or the lines the engine has traced. Play
// is moved on by bus triggers, injected touches and simulated time. The trace keeps growing
// through a test, so a count covers every entry since the last clear(). Anything an entry depends
// on, such as links, the current hero or saved stars, has to be set before enter() is called.
class Scene : public StageTest {};

TEST_F(Scene, EachModeShowsItsOwnDisplay) {
    const struct {
        const char* mode;
        bool score, clock, stars, bar;
    } cases[] = {
        {"level", true, false, true, false},
        {"timeattack", false, true, false, true},
        {"challenge", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Without this the bar traced for the time attack would still be counted in the challenge
        // case, which expects none.
        engine().trace().clear();
        const auto& hud = enter({{"mode", c.mode}, {"level", 2}}).hud();
        EXPECT_EQ(static_cast<bool>(hud.score), c.score);
        EXPECT_EQ(static_cast<bool>(hud.clock), c.clock);
        EXPECT_EQ(static_cast<bool>(hud.stars[0]), c.stars);
        EXPECT_EQ(panels("progressbar").size(), c.bar ? 1u : 0u);
        ASSERT_TRUE(hud.pauseButton);
        EXPECT_EQ(hud.pauseButton->alpha, 1);
        EXPECT_EQ(hud.white->alpha, 0);
        EXPECT_EQ(hud.layer->parent()->children().back(), hud.layer) << "the display lies on top";
        if (hud.score) {
            EXPECT_EQ(hud.score->text(), "0");
        }
    }
}

// Walks the display tree depth first and gathers the path of each image and sprite sheet, a
// repeated picture once. Visibility plays no part: an object with alpha 0 still adds its path.
void collectPictures(const eng::DisplayObject& obj, std::set<std::string>& out) {
    if (auto* image = dynamic_cast<const eng::Image*>(&obj)) out.insert(image->path());
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(&obj)) out.insert(sprite->sheet().path);
    if (auto* group = dynamic_cast<const eng::Group*>(&obj))
        for (const auto& child : group->children()) collectPictures(*child, out);
}

// What a window decodes while the screen before the stage fades out must be what the stage then
// shows: a renamed picture would quietly go back to being decoded in the stage's first frame.
TEST_F(Scene, ThePicturesDecodedAheadOfTheStageAreOnesItShowsAtOnce) {
    // This registers a new scene factory, which affects only stages entered afterwards, so it
    // comes before the loops.
    linkStage([](stage::Links& links) { app::component::panel::success::linkStage(links); });  // the real bar
    for (int hero : {1, 2, 3, 4})
        for (const char* mode : {"level", "timeattack", "challenge"}) {
            SCOPED_TRACE(std::string(mode) + " hero " + std::to_string(hero));
            // Set before both enter() and picturesShownAtEntry(), so that the two lists are made
            // for the same hero.
            app::model::user::currentChar(hero);
            const nlohmann::json record = {{"mode", mode}, {"level", 2}};
            enter(record);
            std::set<std::string> shown;
            collectPictures(engine().root(), shown);
            const auto ahead = stage::picturesShownAtEntry(record);
            // The check runs one way: a picture on the stage that is not decoded ahead passes.
            for (const auto& path : ahead) EXPECT_TRUE(shown.count(path)) << path << " is not on the stage";
        }
}

// On a tall phone the score, stars and pause button move up to the top edge; the clock does not.
TEST(SceneMargins, TopElementsFollowTheTopEdgeOfATallScreen) {
    for (int pixelHeight : {480, 568}) {
        // A fixture built by hand, because the screen height changes within one test and is fixed
        // when the engine is constructed. TestBody is pure virtual in the base and needs a body
        // here; the using line makes the protected enter() callable from outside.
        struct Tall : StageTest {
            explicit Tall(int ph) : StageTest({.pixelHeight = ph}) {}
            void TestBody() override {}
            using StageTest::enter;
        } t(pixelHeight);
        // Height beyond 480 is split between top and bottom. At 568, h is 44, so the top edge lies
        // at y = -44 and the score is expected at 60 - 44 = 16; at 480, h is 0 and nothing moves.
        const double h = (pixelHeight - 480) / 2.0;
        SCOPED_TRACE(pixelHeight);
        const auto& level = t.enter({{"mode", "level"}, {"level", 3}}).hud();
        EXPECT_DOUBLE_EQ(level.score->y, 60 - h);
        EXPECT_DOUBLE_EQ(level.pauseButton->y, 40 - h);
        EXPECT_DOUBLE_EQ(level.stars[0]->y, 24 - h);
        EXPECT_DOUBLE_EQ(level.stars[0]->x, 122);
        EXPECT_DOUBLE_EQ(level.stars[2]->x, 198);
        const auto& ta = t.enter({{"mode", "timeattack"}}).hud();
        EXPECT_DOUBLE_EQ(ta.clock->y, 60);
        // The bar goes only half as far as the edge: 30 - 22 = 8 on the 568 screen.
        EXPECT_DOUBLE_EQ(ta.progressBar.view->y, 30 - h / 2);
        EXPECT_DOUBLE_EQ(ta.progressBar.view->x, 160);
    }
}

TEST_F(Scene, StarsAlreadyEarnedLightAtOnceAndNewOnesAsCellsAreKnocked) {
    user::saveLevelStar(4, 2);
    auto& s = enter({{"mode", "level"}, {"level", 4}});
    const auto& stars = s.hud().stars;
    EXPECT_EQ(s.play().currentStars, 2);
    EXPECT_EQ(stars[0]->alpha, 1);
    EXPECT_EQ(stars[1]->alpha, 1);
    EXPECT_DOUBLE_EQ(stars[2]->alpha, 0.3);
    // Level 4 has 96 cells: three stars take more than 72.
    engine().bus().trigger("get-score", nlohmann::json::array({720, 72}));
    // 72 of 96 cells is exactly three quarters, which is not yet enough. The single cell of the
    // next trigger makes 73 and lights the star.
    EXPECT_DOUBLE_EQ(stars[2]->alpha, 0.3);
    engine().bus().trigger("get-score", nlohmann::json::array({10, 1}));
    EXPECT_EQ(stars[2]->alpha, 1);
    EXPECT_EQ(s.play().currentStars, 3);
    EXPECT_EQ(s.hud().score->text(), "730");
    // The star's alpha changes within the trigger itself, but its scale is animated and needs time
    // to come to rest at 0.6.
    engine().runFor(300);
    EXPECT_NEAR(stars[2]->xScale, 0.6, 1e-9);
}

TEST_F(Scene, TheRecordDecidesThePlayAndAMissingModeRepeatsTheLastOne) {
    auto& s = enter({{"mode", "level"}, {"level", 12}, {"isHard", true}});
    EXPECT_EQ(s.play().mode, "level");
    EXPECT_EQ(s.play().level, 12);
    EXPECT_TRUE(s.play().isHard);
    // With no mode in the record, its level 30 is ignored and level 12 stays. The reference s is
    // read after this and the next entry, so the test relies on re-entry keeping the same scene
    // object.
    enter({{"level", 30}});
    EXPECT_EQ(s.play().level, 12) << "without a mode the level is kept too";
    EXPECT_FALSE(s.play().isHard) << "isHard always comes from the record";
    enter({{"mode", "challenge"}, {"level", 30}});
    EXPECT_EQ(s.play().mode, "challenge");
    EXPECT_EQ(s.play().data.setCount, 100000);

    std::vector<std::string> labels;
    for (const auto& e : engine().native().analyticsEvents())
        if (e.action == "play") labels.push_back(e.label);
    // The second label is level12, not level30: it names the play that was kept, without "hard"
    // because that record has no isHard.
    EXPECT_EQ(labels, (std::vector<std::string>{"level12hard", "level12", "challenge"}));
}

TEST_F(Scene, ThePauseButtonOpensThePausePanelWithTheStartingRecord) {
    const nlohmann::json record = {{"mode", "level"}, {"level", 6}, {"isHard", false}};
    auto& s = enter(record);
    const auto* pause = s.hud().pauseButton.get();
    engine().input().injectTouch(eng::TouchPhase::began, 0, pause->x, pause->y);
    engine().input().injectTouch(eng::TouchPhase::ended, 0, pause->x, pause->y);
    engine().runFrames(1);
    const auto opened = panels("pause");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["record"], record);

    // Hidden during a rescue, it takes no taps.
    engine().bus().trigger("rescue");
    engine().input().injectTouch(eng::TouchPhase::began, 0, pause->x, pause->y);
    engine().input().injectTouch(eng::TouchPhase::ended, 0, pause->x, pause->y);
    engine().runFrames(1);
    // The trace was not cleared, so the one line is the panel opened by the first tap.
    EXPECT_EQ(panels("pause").size(), 1u);
    engine().bus().trigger("rescued");
    EXPECT_EQ(s.hud().pauseButton->alpha, 1);
}

TEST_F(Scene, TutorialOneOnlyOnLevelOneUntilItHasBeenRead) {
    const struct {
        nlohmann::json record;
        bool read;
        size_t shown;
    } cases[] = {
        {{{"mode", "level"}, {"level", 1}}, false, 1},
        {{{"mode", "level"}, {"level", 2}}, false, 0},
        {{{"mode", "timeattack"}}, false, 0},
        {{{"mode", "level"}, {"level", 1}}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump() + (c.read ? " read" : ""));
        // Nothing in the loop takes the mark back, so the case that has been read must stay last.
        if (c.read) app::model::tutorial::markRead("stage1");
        engine().trace().clear();
        enter(c.record);
        EXPECT_EQ(panels("tutorial").size(), c.shown);
    }
}

TEST_F(Scene, ATapOnTheBackgroundDropsTheHangingHero) {
    enter({{"mode", "challenge"}});
    engine().runFor(700);  // the witch's lift
    auto witch = block::alive(manager::state().witch);
    // Asserted first, since the final check would prove nothing if the hero had never been
    // hanging.
    ASSERT_TRUE(witch && witch->jointed);
    tapBackground();
    engine().runFrames(1);
    EXPECT_EQ(events("tap-screen").size(), 1u);
    EXPECT_FALSE(witch->jointed);
}

TEST_F(Scene, LeavingTheStageRemovesTheHeroAndTheStack) {
    auto& s = enter({{"mode", "level"}, {"level", 3}});
    auto h = hero();
    // Held weakly so that the test does not itself keep the stack alive. The hero is held by h
    // instead, so that isRemoved() can still be asked once the scene has let go of it.
    std::weak_ptr<eng::Group> stack = std::static_pointer_cast<eng::Group>(s.stackLayer()->shared_from_this());
    ASSERT_TRUE(h);
    engine().scenes().gotoScene(names::RESULT, {"", 0, {}});
    engine().runFrames(2);
    EXPECT_TRUE(h->isRemoved());
    EXPECT_FALSE(block::alive(stack));
    EXPECT_FALSE(block::alive(manager::state().grumbo));
    engine().runFor(500);  // the hero watch and the observers stop themselves
    // The manager's state outlives the scene, so the timer's id can still be read here.
    EXPECT_FALSE(engine().timers().isActive(manager::state().timerId));
    EXPECT_EQ(engine().physics().bodyCount(), 0);
}

}  // namespace
