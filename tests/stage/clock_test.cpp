// The time attack's clock: its format, and that it counts from the first ordinary block knocked.
#include "eng/display.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;

TEST(ClockFormat, MinutesSecondsAndHundredths) {
    const struct {
        double hundredths;
        const char* shown;
    } cases[] = {
        {0, "00:00:00"},        {99.99, "00:00:99"},      {6543, "01:05:43"},  {6543.9, "01:05:43"},
        {599999, "99:59:99"},   {600000, "100:00:00"},    {-5, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(stage::formatClock(c.hundredths), c.shown) << c.hundredths;
}

class TimeAttackClock : public StageTest {
protected:
    const std::string& shown() { return scene().hud().clock->text(); }
    /// Touches the block and lets its 200 ms knock-away pass.
    void knock(const block::BlockPtr& b) {
        ASSERT_TRUE(b);
        engine().input().injectTouch(eng::TouchPhase::began, 0, b->x, b->y);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, b->x, b->y);
        engine().runFor(250);
    }
    /// The highest ordinary block on the left, away from the hero hanging in the middle.
    block::BlockPtr topBlock() {
        block::BlockPtr best;
        for (auto& w : manager::state().blockList)
            if (auto b = block::alive(w); b && !b->isSwitch && !b->isStone && b->x < 110 && (!best || b->y < best->y))
                best = b;
        return best;
    }
};

TEST_F(TimeAttackClock, StandsStillUntilTheFirstOrdinaryBlockThenCounts) {
    auto& s = enter({{"mode", "timeattack"}});
    ASSERT_TRUE(s.hud().clock);
    EXPECT_FALSE(s.hud().score) << "the clock takes the score's place";
    engine().runFor(2000);
    EXPECT_EQ(shown(), "00:00:00");

    // A switch scores nothing, so it does not start the clock.
    auto sw = manager::create({.id = 46, .group = *s.stackLayer(), .backGroup = s.backLayer(), .x = 300, .y = 300});
    ASSERT_TRUE(sw && sw->isSwitch);
    sw->body()->setBodyType(eng::BodyType::static_);  // keep it where the touch lands
    knock(sw);
    engine().runFor(1000);
    EXPECT_EQ(shown(), "00:00:00");
    EXPECT_FALSE(s.play().started);

    auto b = topBlock();
    ASSERT_TRUE(b);
    knock(b);
    ASSERT_TRUE(s.play().started);
    const auto scores = engine().trace().linesOf("event");
    double at = -1;
    for (const auto& line : scores)
        if (line["name"] == "get-score") at = (line["frame"].get<long long>() - 1) * eng::Engine::frameMs;
    engine().runFor(1500);
    EXPECT_NEAR(s.clock().elapsed(), (engine().now() - at) / 10, 1e-6) << "counted from the frame of the first score";
    EXPECT_EQ(shown(), stage::formatClock(s.clock().elapsed()));
    EXPECT_EQ(shown().substr(0, 5), "00:01");
}

TEST_F(TimeAttackClock, KeepsCountingWhileThePhysicsIsPausedAndStopsAtSuccess) {
    auto& s = enter({{"mode", "timeattack"}});
    engine().runFor(500);  // the first sets fade in
    knock(topBlock());
    ASSERT_TRUE(s.play().started);
    engine().physics().pause();  // what the pause panel does
    engine().runFor(1000);
    EXPECT_GE(s.clock().elapsed(), 95);
    engine().physics().start();

    engine().bus().trigger("success");
    const double final = s.clock().elapsed();
    engine().runFor(1000);
    EXPECT_EQ(s.clock().elapsed(), final);
    const auto success = panels("success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_DOUBLE_EQ(success[0]["record"]["score"].get<double>(), final) << "the time is the score";
}

}  // namespace
