// The walnut thrown at a touched block.
#include "../block_manager/play_fixture.hpp"
#include "app/component/block/kurumi.hpp"

namespace {

using namespace playtest;
namespace kurumi = app::component::block::kurumi;

class Walnut : public PlayTest {
protected:
    // Finds the first child of the stack with the walnut's name, or null. The shared pointer keeps
    // the object readable after it has left the stack.
    std::shared_ptr<eng::DisplayObject> walnut() const {
        for (auto& c : stack->children())
            if (c->name == "kurumi") return c;
        return nullptr;
    }
};

TEST_F(Walnut, FliesFromBelowIntoTheTouchPointThenBouncesOffAndGoes) {
    kurumi::create({.x = 100, .y = 300, .group = *stack});
    auto w = walnut();
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->x, 160);
    EXPECT_DOUBLE_EQ(w->y, 700);
    EXPECT_DOUBLE_EQ(w->xScale, 0.5);
    EXPECT_DOUBLE_EQ(w->alpha, 0.3);
    EXPECT_EQ(w->body(), nullptr);

    int frames = 0;
    // The cap of 30 frames makes a walnut that misses the exact point fail the bounds below
    // instead of looping for ever.
    while (!(w->x == 100 && w->y == 300) && frames < 30) {
        engine->runFrames(1);
        ++frames;
    }
    // 14 ticks of the drift's 30 ms clock reach 420 > 400: a little over 200 ms of play.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 15);
    EXPECT_DOUBLE_EQ(w->xScale, 0.25);
    EXPECT_EQ(timesPlayed("se_menu_05"), 1) << "poko on arrival";

    engine->runFrames(10);
    EXPECT_DOUBLE_EQ(w->alpha, 1);
    EXPECT_GE(w->rotation, 1);
    EXPECT_LE(w->rotation, 360);
    // This makes 20 frames since arrival, one short of the 21 ticks; the 2 that follow pass the
    // end.
    engine->runFrames(10);
    EXPECT_FALSE(w->isRemoved());
    engine->runFrames(2);
    EXPECT_TRUE(w->isRemoved()) << "gone after the 600 ms bounce (21 ticks)";
    EXPECT_NEAR(w->y, 310, 1e-9);
    // Only a band is fixed for the final x, 81 to 120 here.
    EXPECT_GE(w->x, 100 - 19);
    EXPECT_LE(w->x, 100 + 20);
    EXPECT_NEAR(w->xScale, 0.275, 1e-9);
}

}  // namespace
