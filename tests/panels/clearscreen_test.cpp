// The clear screen: a one-shot tap callback, or a blocker for a while.
#include <gtest/gtest.h>

#include "app/common/clearscreen.hpp"
#include "eng/input.hpp"
#include "support/headless.hpp"

namespace {

namespace clearscreen = app::common::clearscreen;

// Lays a rect over the whole 320x480 area that counts the touches and taps reaching it, then puts
// clear screens above it. What the counters miss was taken by the clear screen. The rect has to
// exist first, since a clear screen made later lies on top.
class ClearScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto under = eng::newRect(engine().root(), 160, 240, 320, 480);
        under->addTouchListener([this](const eng::TouchEvent&) { return ++touchesBeneath, true; });
        under->addTapListener([this](const eng::TapEvent&) { return ++tapsBeneath, true; });
    }
    eng::Engine& engine() { return h.engine(); }
    // Gives two touch events and, because both are at the same point, one tap event. They are
    // delivered in the frame run here.
    void tap(double x = 100, double y = 100) {
        engine().input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, x, y);
        engine().runFrames(1);
    }
    testsupport::Headless h;
    int touchesBeneath = 0, tapsBeneath = 0;
};

TEST_F(ClearScreenTest, WithAnEventTheFirstTapCallsItOnceAndTheScreenGoes) {
    int calls = 0;
    clearscreen::Options o;
    o.event = [&calls](const eng::TapEvent& e) {
        ++calls;
        EXPECT_DOUBLE_EQ(e.x, 100);
    };
    o.time = 500;
    auto screen = clearscreen::create(o);
    EXPECT_DOUBLE_EQ(screen->x, 160);
    // Centred on 160, a width of 426 runs from -53 to 373 and so past both sides of the 320 wide
    // area. At alpha 0 the screen cannot be seen but still takes the tap.
    EXPECT_DOUBLE_EQ(screen->width(), 426);
    EXPECT_DOUBLE_EQ(screen->alpha, 0);
    tap();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(touchesBeneath, 2) << "touches that are not taps pass through";
    EXPECT_EQ(tapsBeneath, 0) << "the tap itself was taken";
    EXPECT_TRUE(screen->isRemoved());
    tap();
    engine().runFor(600);  // the time runs out on a screen already gone
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tapsBeneath, 1);
}

TEST_F(ClearScreenTest, WithoutAnEventItSwallowsEverythingUntilItsTimeIsUp) {
    clearscreen::Options o;
    o.time = 300;
    o.alpha = 0.5;
    auto screen = clearscreen::create(o);
    tap();
    EXPECT_EQ(touchesBeneath + tapsBeneath, 0);
    // Just past the 300 ms, so the screen has removed itself and the next tap goes through.
    engine().runFor(320);
    EXPECT_TRUE(screen->isRemoved());
    tap();
    EXPECT_EQ(tapsBeneath, 1);

    // No time is set here, so the screen stays until something else removes it.
    clearscreen::Options forever;
    forever.group = &engine().root();
    forever.x = 50;
    forever.y = 50;
    // Around (50, 50) this covers 40 to 60 both ways: the tap at (50, 50) is swallowed, the one at
    // (200, 200) raises the count from 1 to 2.
    forever.width = forever.height = 20;
    auto small = clearscreen::create(forever);
    engine().runFor(2000);
    EXPECT_FALSE(small->isRemoved());
    tap(50, 50);
    tap(200, 200);
    EXPECT_EQ(tapsBeneath, 2) << "only taps beside the small screen get through";
}

}  // namespace
