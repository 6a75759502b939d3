// Whole plays on the headless engine: a player who knocks the blocks under the hero, or a hero
// pushed off the side of the stack, and what the stage makes of the end.
#include <filesystem>

#include "app/model/tutorial.hpp"
#include "eng/display.hpp"
#include "eng/native.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;
namespace user = app::model::user;

class Play : public StageTest {
protected:
    /// Lets go of the rope, waits for the hero to stand on the stack, then puts its torso beside
    /// the stack at (x, 150), beyond the edge where the watch stops scrolling.
    void pushOffTheSide(double x = 8) {
        tapBackground();
        engine().runFor(1500);
        auto h = hero();
        ASSERT_TRUE(h);
        h->setVelocity();
        h->setPos(x - h->getBodyX(), 150 - h->getBodyPos());
    }
    bool ended() { return !events("success").empty() || !events("failure").empty(); }
    /// Runs frame by frame until the event has been triggered (at most maxFrames).
    bool runUntil(const std::string& event, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && events(event).empty(); ++i) engine().runFrames(1);
        return !events(event).empty();
    }
};

TEST_F(Play, LevelOneClearedByDiggingSavesStarsAndRaisesShells) {
    ASSERT_FALSE(app::model::tutorial::isRead("stage1"));
    enter({{"mode", "level"}, {"level", 1}});
    EXPECT_EQ(panels("tutorial").size(), 1u) << "a first run shows tutorial 1";
    const long long shellsBefore = user::point();

    ASSERT_TRUE(digUntil([&] { return ended(); }, 120000));
    ASSERT_EQ(events("success").size(), 1u);
    EXPECT_TRUE(events("failure").empty());

    const auto success = panels("success");
    ASSERT_EQ(success.size(), 1u);
    const auto& record = success[0]["record"];
    EXPECT_EQ(record["mode"], "level");
    EXPECT_EQ(record["level"], 1);
    EXPECT_EQ(record["isHard"], false);
    const int stars = record["star"].get<int>();
    EXPECT_GE(stars, 1) << "digging to the ground knocks away more than a quarter of the stack";
    EXPECT_EQ(stars, scene().play().currentStars);
    EXPECT_EQ(record["score"].get<double>(), 10.0 * scene().play().knockedCells);
    EXPECT_LE(record["percent"].get<double>(), 1.0);
    ASSERT_TRUE(record["capture"].is_string()) << "a fresh capture goes with a success";
    EXPECT_TRUE(std::filesystem::exists(record["capture"].get<std::string>()));

    EXPECT_EQ(user::loadLevelStar(1), stars);
    EXPECT_EQ(user::point(), shellsBefore + stars) << "the shells rise by the new stars";
    EXPECT_EQ(scene().hud().pauseButton->alpha, 0);
    EXPECT_TRUE(entries(names::RESULT).empty());
}

TEST_F(Play, HeroOffTheSideFailsAndTheResultSceneFollowsTheWhiteFade) {
    enter({{"mode", "level"}, {"level", 5}});
    pushOffTheSide();
    ASSERT_TRUE(runUntil("failure"));
    EXPECT_EQ(scene().hud().pauseButton->alpha, 0);
    EXPECT_TRUE(panels("success").empty());

    EXPECT_EQ(timesPlayed("fall02"), 0);
    engine().runFrames(1);
    EXPECT_EQ(timesPlayed("fall02"), 1) << "the fall sound plays on the next frame";
    engine().runFor(500);
    EXPECT_NEAR(scene().hud().white->alpha, 0.5, 0.05) << "the white cover fades in over 1000 ms";
    EXPECT_TRUE(entries(names::RESULT).empty());
    engine().runFor(550);

    const auto results = entries(names::RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["mode"], "level");
    EXPECT_EQ(results[0]["level"], 5);
    EXPECT_EQ(results[0]["isHard"], false);
    EXPECT_TRUE(results[0].contains("score"));
    EXPECT_TRUE(results[0].contains("percent"));

    std::vector<std::string> labels;
    for (const auto& e : engine().native().analyticsEvents()) labels.push_back(e.action + ":" + e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"play:level5", "failure:level5"}));
}

TEST_F(Play, TimeAttackFallIsRescuedAndCostsTenSeconds) {
    enter({{"mode", "timeattack"}});
    auto& s = scene();
    ASSERT_TRUE(digUntil([&] { return s.play().started; }, 5000));
    pushOffTheSide();
    ASSERT_TRUE(runUntil("rescue"));
    EXPECT_TRUE(events("failure").empty()) << "a time attack never fails";
    EXPECT_EQ(s.hud().pauseButton->alpha, 0);

    engine().runFor(3200);  // lifted after 1 s, taps count from 2 s into the hold
    const double before = s.clock().elapsed();
    tapBackground();
    engine().runFrames(2);
    ASSERT_EQ(events("rescued").size(), 1u);
    EXPECT_EQ(s.hud().pauseButton->alpha, 1);
    engine().runFrames(1);
    EXPECT_NEAR(s.clock().elapsed() - before, 1000 + 3 * eng::Engine::frameMs / 10, 0.5) << "10 s added, in hundredths";

    std::shared_ptr<eng::Text> penalty;
    for (const auto& child : s.hud().layer->children())
        if (child->name == "penalty") penalty = std::dynamic_pointer_cast<eng::Text>(child);
    ASSERT_TRUE(penalty);
    EXPECT_EQ(penalty->text(), "+10秒");
    engine().runFor(1050);
    EXPECT_TRUE(penalty->isRemoved()) << "the text fades out and goes";
}

TEST_F(Play, ChallengeFallEndsInTheSuccessPanel) {
    enter({{"mode", "challenge"}});
    ASSERT_TRUE(digUntil([&] { return scene().play().score > 0; }, 5000));
    pushOffTheSide(27);  // just past the edge, where the watch calls "pinch"
    engine().runFor(3000);
    ASSERT_EQ(events("failure").size(), 1u);
    const auto success = panels("success");
    ASSERT_EQ(success.size(), 1u);
    const auto& record = success[0]["record"];
    EXPECT_EQ(record["mode"], "challenge");
    EXPECT_FALSE(record.contains("level"));
    EXPECT_EQ(record["star"], 0);
    EXPECT_EQ(record["score"].get<double>(), scene().play().score);
    ASSERT_FALSE(events("pinch").empty());
    const auto captures = panels("capture");
    ASSERT_EQ(captures.size(), 1u) << "only the first pinch captures";
    EXPECT_EQ(record["capture"], captures[0]["capture"]);
    engine().runFor(1500);
    EXPECT_TRUE(entries(names::RESULT).empty()) << "a challenge never goes to the result scene";
}

// From level 10 a fall is offered a continue with one chance in three, once per play. The plays
// follow each other on one seeded engine, each entered afresh.
TEST_F(Play, FromLevelTenOneFallInThreeIsOfferedAContinueOncePerPlay) {
    const int plays = 60;
    int offered = 0;
    for (int play = 1; play <= plays; ++play) {
        engine().trace().clear();
        enter({{"mode", "level"}, {"level", 12}});
        pushOffTheSide();
        engine().runFor(2500);
        if (engine().trace().linesOf("continue-offer").empty()) {
            EXPECT_EQ(events("failure").size(), 1u) << "play " << play;
            engine().runFor(1100);  // the white fade ends in the result scene
            continue;
        }
        ++offered;
        EXPECT_TRUE(events("failure").empty()) << "the offer holds the play, play " << play;
        // The player declines: the watch goes on and the same fall now ends the play.
        engine().timers().resume(manager::state().timerId);
        engine().runFor(500);
        EXPECT_EQ(engine().trace().linesOf("continue-offer").size(), 1u) << "play " << play;
        EXPECT_EQ(events("failure").size(), 1u) << "play " << play;
        engine().runFor(1100);
    }
    RecordProperty("offered", offered);
    EXPECT_GE(offered, plays / 3 - 9);
    EXPECT_LE(offered, plays / 3 + 9);
}

TEST_F(Play, BelowLevelTenEveryFallFails) {
    enter({{"mode", "level"}, {"level", 9}});
    pushOffTheSide();
    engine().runFor(2500);
    EXPECT_TRUE(engine().trace().linesOf("continue-offer").empty());
    EXPECT_EQ(events("failure").size(), 1u);
}

}  // namespace

// The first pinch's picture is for a challenge's success panel only: a level play that falls after
// a pinch, and a play left for another, leave no picture behind in the temporary directory.
TEST_F(Play, APinchPictureThatIsNotHandedOnIsGivenUp) {
    enter({{"mode", "level"}, {"level", 1}});
    ASSERT_TRUE(digUntil([&] { return scene().play().score > 0; }, 5000));
    pushOffTheSide(27);
    engine().runFor(3000);  // the fall, the white fade and the result scene
    ASSERT_EQ(events("failure").size(), 1u);
    ASSERT_FALSE(entries(names::RESULT).empty());
    const auto captures = panels("capture");
    ASSERT_FALSE(captures.empty());
    for (const auto& c : captures)
        EXPECT_FALSE(std::filesystem::exists(c["capture"].get<std::string>())) << "a failed level play keeps its pinch picture";

    engine().trace().clear();
    enter({{"mode", "challenge"}});
    ASSERT_TRUE(digUntil([&] { return scene().play().score > 0; }, 5000));
    engine().bus().trigger("pinch");  // the challenge's picture; entering the next play gives it up
    const auto second = panels("capture");
    ASSERT_EQ(second.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(second[0]["capture"].get<std::string>()));
    enter({{"mode", "challenge"}});
    EXPECT_FALSE(std::filesystem::exists(second[0]["capture"].get<std::string>())) << "a play left early keeps its pinch picture";
}
