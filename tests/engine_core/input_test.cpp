// Touch, tap and key delivery.
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;

// Checks how queued touches, taps and keys reach their listeners. A test calls start() first,
// since box() and touch() work through the engine it sets up, then queues input and runs frames,
// and compares what the listeners wrote down with the exact expected order. A listener's return
// value steers delivery: true consumes the event, false lets it go on to the next candidate. The
// logs are locals captured by reference, so they must exist for as long as input is delivered. The
// key name test at the end needs no engine.
class Input : public EngineTest {
protected:
    std::shared_ptr<Rect> box(double x, double y, double size, std::vector<std::string>& log, const std::string& tag,
                              bool consume) {
        auto r = newRect(engine_->root(), x, y, size, size);
        r->addTouchListener([&log, tag, consume](const TouchEvent& ev) {
            log.push_back(tag + ":" + touchPhaseName(ev.phase));
            return consume;
        });
        return r;
    }
    // The id comes last here so that it can default to 0, while injectTouch takes it before the
    // position.
    void touch(TouchPhase p, double x, double y, int id = 0) { engine_->input().injectTouch(p, id, x, y); }
};

// The bottom box spans x 110..210 and the top one 135..185, so x = 160 hits both and x = 200 only
// the bottom one. The top box is added later, which puts it in front.
TEST_F(Input, TopmostGetsTouchesFirstAndPassingOnReachesWhatLiesBeneath) {
    auto& e = start();
    std::vector<std::string> log;
    auto bottom = box(160, 240, 100, log, "bottom", true);
    auto top = box(160, 240, 50, log, "top", false);
    touch(TouchPhase::began, 160, 240);
    EXPECT_TRUE(log.empty()) << "delivered before the next frame";
    e.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began"}));

    log.clear();
    // The old listener has to go first, or its "top:began" would still show up in the log.
    top->removeAllListeners();
    top->addTouchListener([&](const TouchEvent&) { return log.push_back("top:took"), true; });
    touch(TouchPhase::began, 160, 240);
    touch(TouchPhase::began, 200, 240);  // only the bottom box is there
    e.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"top:took", "bottom:began"}));
}

// The veil is added last and consumes, so exactly one entry is expected per case: the veil's own
// if it can be hit, else the bottom box's. The last two cases show that isHitTestable outweighs
// both zero alpha and invisibility.
TEST_F(Input, InvisibleAndTransparentObjectsAreSkippedUnlessHitTestable) {
    auto& e = start();
    std::vector<std::string> log;
    auto bottom = box(160, 240, 100, log, "bottom", true);
    auto veil = box(160, 240, 100, log, "veil", true);
    struct Case {
        bool visible;
        double alpha;
        bool hitTestable;
        const char* expected;
    };
    for (Case c : {Case{false, 1, false, "bottom:began"}, Case{true, 0, false, "bottom:began"},
                   Case{true, 0, true, "veil:began"}, Case{false, 1, true, "veil:began"}}) {
        log.clear();
        // All three properties are set in each case, so nothing carries over from the one before.
        veil->isVisible = c.visible;
        veil->alpha = c.alpha;
        veil->isHitTestable = c.hitTestable;
        touch(TouchPhase::began, 160, 240);
        e.runFrames(1);
        EXPECT_EQ(log, (std::vector<std::string>{c.expected})) << c.visible << c.alpha << c.hitTestable;
    }
}

TEST_F(Input, MaskedVeilLetsTouchesThroughItsHole) {
    auto& e = start();
    std::vector<std::string> log;
    auto block = box(200, 240, 40, log, "block", true);
    auto veil = box(160, 240, 320, log, "veil", true);
    veil->alpha = 0.3;
    // 255 keeps and 0 cuts. The hole covers screen x 180..220 and y 200..280, which contains the
    // whole block (180..220, 220..260). The touch at (100, 240) falls on mask pixel (100, 160),
    // which is kept, so the veil takes it.
    std::vector<std::uint8_t> grey(320 * 320, 255);
    // The veil spans y 80..400, so the screen point (200, 240) is mask pixel (200, 160).
    for (int y = 120; y < 200; ++y)
        for (int x = 180; x < 220; ++x) grey[static_cast<size_t>(y * 320 + x)] = 0;
    veil->setMask(Mask::fromPixels(320, 320, grey));
    touch(TouchPhase::began, 200, 240);
    touch(TouchPhase::began, 100, 240);
    e.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"block:began", "veil:began"}));
}

TEST_F(Input, FocusSendsLaterPhasesToOneObjectUntilTheTouchEnds) {
    auto& e = start();
    std::vector<std::string> log;
    auto a = newRect(e.root(), 60, 240, 50, 50);
    auto b = box(260, 240, 50, log, "b", true);
    std::vector<TouchEvent> seen;
    a->addTouchListener([&](const TouchEvent& ev) {
        seen.push_back(ev);
        // Focus is set while the queue is being delivered, so it must already hold for the moved
        // and ended events of the same frame.
        if (ev.phase == TouchPhase::began) e.input().setFocus(ev.target, ev.id);
        return true;
    });
    touch(TouchPhase::began, 60, 240, 3);
    touch(TouchPhase::moved, 260, 240, 3);  // over b, but a has the focus
    touch(TouchPhase::ended, 260, 250, 3);
    e.runFrames(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, TouchPhase::ended);
    // xStart stays at the x where the touch began, although it ended at 260.
    EXPECT_EQ(seen[2].xStart, 60);
    EXPECT_EQ(seen[2].target, a.get());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(e.input().focus(3), nullptr) << "released when the touch ended";

    touch(TouchPhase::began, 60, 240, 3);
    e.runFrames(1);
    a->removeSelf();  // focus must not outlive the object
    EXPECT_EQ(e.input().focus(3), nullptr);
    // With the focus gone, the touch is delivered by position again: b gets the move although it
    // never saw this touch begin.
    touch(TouchPhase::moved, 260, 240, 3);
    e.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:moved"}));
}

TEST_F(Input, TapFollowsATouchThatEndsNearWhereItBegan) {
    auto& e = start();
    auto r = newRect(e.root(), 160, 240, 200, 200);
    std::vector<TapEvent> taps;
    r->addTapListener([&](const TapEvent& t) { return taps.push_back(t), true; });
    r->addTouchListener([](const TouchEvent&) { return true; });  // consuming touches does not stop taps

    struct Case {
        double endX;
        bool tap;
    };
    // The first touch ends 4 units from its start, within the slop; the second ends one unit
    // beyond tapSlop, so a change of that constant moves the case with it.
    for (Case c : {Case{164, true}, Case{160 + InputService::tapSlop + 1, false}}) {
        taps.clear();
        touch(TouchPhase::began, 160, 240);
        touch(TouchPhase::ended, c.endX, 240);
        e.runFrames(30);  // far apart, so no double tap
        EXPECT_EQ(taps.size(), c.tap ? 1u : 0u) << c.endX;
    }
    touch(TouchPhase::began, 100, 200);
    touch(TouchPhase::cancelled, 100, 200);
    e.runFrames(1);
    // The list is not cleared after the loop, so this relies on the last case having produced no
    // tap. The counts below start from the same empty list.
    EXPECT_EQ(taps.size(), 0u) << "a cancelled touch is no tap";

    // Two frames apart at the same spot, the taps count as one series. The first is delivered at
    // once with numTaps 1, not held back to see whether a second follows.
    for (int i = 0; i < 2; ++i) {
        touch(TouchPhase::began, 100, 200);
        touch(TouchPhase::ended, 100, 200);
        e.runFrames(2);
    }
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0].numTaps, 1);
    EXPECT_EQ(taps[1].numTaps, 2);
    EXPECT_EQ(taps[1].target, r.get());
}

// The newer listener returns false for the press, so the older one sees it too, and true for the
// release, which ends there. That gives three entries for two keys.
TEST_F(Input, KeysGoNewestListenerFirstWithTheirPhase) {
    auto& e = start();
    std::vector<std::string> log;
    int older = e.input().addKeyListener([&](const KeyEvent& k) {
        return log.push_back("older:" + k.keyName + ":" + keyPhaseName(k.phase)), true;
    });
    e.input().addKeyListener([&](const KeyEvent& k) {
        log.push_back("newer:" + k.keyName + ":" + keyPhaseName(k.phase));
        return k.phase == KeyPhase::up;  // takes only releases
    });
    e.input().injectKey("back", KeyPhase::down);
    e.input().injectKey("back", KeyPhase::up);
    e.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"newer:back:down", "older:back:down", "newer:back:up"}));
    e.input().removeKeyListener(older);
}

TEST(KeyNames, EscapeAndAndroidBackAreTheBackKey) {
    struct Case {
        int sym, scancode;
        const char* name;
    };
    // A key is named from its symbol and scancode together. The letter gives a lower-case name,
    // and shift keeps its side in the name.
    for (Case c : {Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "back"}, Case{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "back"},
                   Case{SDLK_RETURN, SDL_SCANCODE_RETURN, "enter"}, Case{SDLK_a, SDL_SCANCODE_A, "a"},
                   Case{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "left_shift"}})
        EXPECT_EQ(keyNameOf(c.sym, c.scancode), c.name);
}
