// The frame: fixed clock, deferred work, seeded randomness.
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;

// Drives a headless engine frame by frame and checks what each step leaves behind: the clock, the
// order of deferred work, the random numbers and which layer a touch reaches. Injected touches are
// handled by the next runFrames call, so each is injected before it.
class Frame : public EngineTest {};

TEST_F(Frame, ClockAdvancesExactlyOneSixtiethPerFrameFromZero) {
    auto& e = start();
    EXPECT_EQ(e.frame(), 0);
    e.runFrames(1);
    EXPECT_EQ(e.frame(), 1);
    EXPECT_EQ(e.now(), 0);
    // Frame 1 ran at time 0, so after 60 frames the clock reads 59 steps, about 983.3 ms; the 1000
    // ms that follow add 60 more frames.
    e.runFrames(59);
    EXPECT_DOUBLE_EQ(e.now(), 59 * 1000.0 / 60);
    e.runFor(1000);
    EXPECT_EQ(e.frame(), 120);
}

TEST_F(Frame, DeferredWorkRunsAtTheEndOfTheStepInOrder) {
    auto& e = start();
    std::vector<int> order;
    auto r = newRect(e.root(), 160, 240, 50, 50);
    r->addTouchListener([&](const TouchEvent&) {
        e.defer([&] {
            order.push_back(2);
            e.defer([&] { order.push_back(3); });  // asked for during deferred work: same safe point
        });
        // Runs after the defer call yet is recorded first, as deferred work waits until the
        // listener has returned.
        order.push_back(1);
        return true;
    });
    e.input().injectTouch(TouchPhase::began, 0, 160, 240);
    e.runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Frame, SameSeedSameNumbers) {
    std::vector<int> first, second;
    for (auto* out : {&first, &second}) {
        EngineConfig cfg;
        cfg.seed = 42;
        auto& e = start(320, 480, cfg);
        for (int i = 0; i < 20; ++i) out->push_back(e.randomInt(1, 6));
        // A range of one value must give that value.
        EXPECT_EQ(e.randomInt(3, 3), 3);
        engine_.reset();
    }
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](int v) { return v >= 1 && v <= 6; }));
}

TEST_F(Frame, LayersKeepTheSystemOverlayOnTopOfWhatTheGameInserts) {
    auto& e = start();
    EXPECT_EQ(e.root().child(0).get(), &e.scenesLayer());
    // The panel covers the whole 320 x 480 screen and claims every touch, so the dialog gets this
    // one only if its layer lies above later children of the root.
    auto panel = newRect(e.root(), 160, 240, 320, 480);
    panel->addTouchListener([](const TouchEvent&) { return true; });
    bool dialogGotIt = false;
    auto dialog = newRect(e.systemLayer(), 160, 240, 100, 100);
    dialog->addTouchListener([&](const TouchEvent&) { return dialogGotIt = true; });
    e.input().injectTouch(TouchPhase::began, 0, 160, 240);
    e.runFrames(1);
    EXPECT_TRUE(dialogGotIt);
}
