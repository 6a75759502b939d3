// The push button: press feedback, release inside only, focus, labels, disabling.
#include <utility>
#include <vector>

#include "fixture.hpp"

using namespace eng;
using widgettest::WidgetTest;

namespace {

// Puts one labelled button over a full-screen rectangle and counts presses, releases and the
// touches that get through to the rectangle.
class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        // Must come first: it creates the engine that engine() dereferences below.
        WidgetTest::SetUp();
        // A catch-all beneath the button: it must hear nothing of a touch the button holds.
        auto floor = newRect(engine().root(), 160, 240, 320, 480);
        // The comma expression counts the touch and then returns true.
        floor->addTouchListener([this](const TouchEvent&) { return ++floorTouches, true; });
        ButtonOptions o;
        o.width = 100;
        o.height = 40;
        o.label = "OK";
        o.labelDefault = {0, 0, 0, 1};
        o.labelOver = {1, 1, 1, 1};
        o.onPress = [this](const ButtonEvent&) { ++presses; };
        // Reads the button member when the release happens, by which time the assignment below has
        // set it.
        o.onRelease = [this](const ButtonEvent& e) {
            ++releases;
            EXPECT_EQ(e.target, button.get());
        };
        // Centred on (160, 240), the 100 x 40 box spans x 110 to 210 and y 220 to 260.
        button = newButton(engine().root(), o, 160, 240);
    }
    std::shared_ptr<Button> button;
    int presses = 0, releases = 0, floorTouches = 0;
};

TEST_F(ButtonTest, ReleasesOnlyWhenTheTouchEndsOnTheButton) {
    using Point = std::pair<double, double>;
    struct Case {
        const char* name;
        std::vector<Point> moves;
        Point end;
        int releases;
        // The pressed state expected after the last move, while the finger is still down.
        bool pressedBeforeEnd;
    };
    // Only the finger's last position decides: leaving and returning still releases, while x 211
    // is one unit past the right edge at 210 and does not.
    const Case cases[] = {
        {"tap", {}, {160, 240}, 1, true},
        {"wiggle inside", {{170, 245}, {150, 235}}, {150, 235}, 1, true},
        {"drag out", {{160, 300}, {160, 400}}, {160, 400}, 0, false},
        {"out and back in", {{160, 400}, {165, 242}}, {165, 242}, 1, true},
        {"end just past the edge", {{211, 240}}, {211, 240}, 0, false},
    };
    for (const auto& c : cases) {
        // The same button serves every case, so the counters start afresh.
        presses = releases = floorTouches = 0;
        began(160, 240);
        EXPECT_TRUE(button->isPressed()) << c.name;
        EXPECT_EQ(engine().input().focus(), button.get()) << c.name;
        for (auto [x, y] : c.moves) moved(x, y);
        EXPECT_EQ(button->isPressed(), c.pressedBeforeEnd) << c.name;
        ended(c.end.first, c.end.second);
        // Sliding back onto the button restores the pressed look but is not a second press.
        EXPECT_EQ(presses, 1) << c.name;
        EXPECT_EQ(releases, c.releases) << c.name;
        EXPECT_FALSE(button->isPressed()) << c.name;
        EXPECT_EQ(floorTouches, 0) << c.name;
    }
}

TEST_F(ButtonTest, CancelledTouchAndDisabledButtonDoNotRelease) {
    began(160, 240);
    touch(TouchPhase::cancelled, 160, 240);
    EXPECT_EQ(releases, 0);
    EXPECT_FALSE(button->isPressed());

    button->setEnabled(false);
    tap(160, 240);
    // The one press is from the cancelled touch above; the tap on the disabled button adds none.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(floorTouches, 2) << "a disabled button lets touches through";

    button->setEnabled(true);
    began(160, 240);
    // The touch is still down here, so the ended that follows must find no press to release.
    button->setEnabled(false);  // disabling mid-press drops the press
    ended(160, 240);
    EXPECT_EQ(releases, 0);
}

TEST_F(ButtonTest, LabelTakesThePressedColourWhileHeld) {
    // Stops the test if there is no label, since the lines below dereference it.
    ASSERT_NE(button->label(), nullptr);
    EXPECT_EQ(button->label()->text(), "OK");
    began(160, 240);
    EXPECT_EQ(button->label()->style().color, (Color{1, 1, 1, 1}));
    moved(160, 400);
    // The finger is still down but off the button, so the default colour is already back.
    EXPECT_EQ(button->label()->style().color, (Color{0, 0, 0, 1}));
    ended(160, 400);
    button->setLabel("はい");
    EXPECT_EQ(button->label()->text(), "はい");
}

TEST_F(ButtonTest, ReleaseMayRemoveTheButton) {
    ButtonOptions o;
    o.width = o.height = 40;
    // The handler has to be set before the button exists, so it captures a shared slot that is
    // filled once newButton returns. The slot holds a weak pointer, so the button's own callback
    // does not keep it alive.
    auto released = std::make_shared<std::weak_ptr<Button>>();
    o.onRelease = [released](const ButtonEvent&) {
        // The locked pointer b keeps the button alive until removeSelf has returned.
        if (auto b = released->lock()) b->removeSelf();  // the tree held the last owner
    };
    *released = newButton(engine().root(), o, 40, 40);
    tap(40, 40);
    // A frame is run before checking that the button has been destroyed.
    engine().runFrames(1);
    EXPECT_TRUE(released->expired());
    tap(40, 40);  // nothing left to answer
}

// Pictures are drawn at the button's size, and the pressed picture replaces the normal one.
TEST_F(WidgetTest, PicturesAreDrawnAtTheButtonSizeAndSwapWhilePressed) {
    // Writes a 4 x 4 picture of one solid colour into the engine's asset directory, so a sampled
    // pixel tells which file was drawn.
    auto png = [this](const char* name, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        IMG_SavePNG(s, (dir_ / "assets" / name).c_str());
        SDL_FreeSurface(s);
    };
    png("off.png", 255, 0, 0);
    png("on.png", 0, 0, 255);
    ButtonOptions o;
    o.defaultFile = "off.png";
    o.overFile = "on.png";
    o.width = 100;
    o.height = 40;
    auto b = newButton(engine().root(), o, 160, 240);
    // Two units inside the left edge at 110 and the top edge at 220. At its own 4 x 4 size a
    // centred picture would not reach this point, so red here shows it was stretched to the
    // button.
    SDL_Color idle = pixel(112, 222);  // near the corner of the 100 x 40 box
    EXPECT_GT(idle.r, 200);
    EXPECT_LT(idle.b, 50);
    EXPECT_LT(pixel(105, 240).r, 50) << "nothing beyond the box";
    began(160, 240);
    // Sampled between began and ended, since the pressed picture shows only while the touch is
    // held.
    SDL_Color held = pixel(112, 222);
    EXPECT_LT(held.r, 50);
    EXPECT_GT(held.b, 200);
    ended(160, 240);
    EXPECT_GT(pixel(112, 222).r, 200);
}

}  // namespace
