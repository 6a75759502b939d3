// Texts of a screen that is not shown yet are rasterised between frames, as the first draw that
// shows them would: that draw then only draws them.
#include <chrono>

#include "eng/render.hpp"
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;

namespace {

using Clock = std::chrono::steady_clock;

class TextsAhead : public EngineTest {
protected:
    Renderer& renderer() { return *engine_->backend().renderer(); }
    bool ahead(Clock::time_point deadline = Clock::now() + std::chrono::seconds(5)) {
        return rasteriseTextsAhead(renderer(), engine_->root(), Matrix{}, deadline);
    }
};

TEST_F(TextsAhead, AHiddenScreensTextsAreReadyForTheDrawThatShowsThem) {
    auto& e = start(640, 960);
    auto screen = newGroup(e.root());
    screen->alpha = 0;  // fading in
    screen->xScale = screen->yScale = 1.5;
    auto title = newText(*screen, "みぽみぽ", 100, 100, TextStyle{"default", 20});
    auto caption = newText(*screen, "レベル 31", 100, 200, TextStyle{"default", 12, {}, 120});
    caption->setText("レベル 32");  // changed before anything showed it

    auto hidden = newGroup(*screen);
    hidden->isVisible = false;
    newText(*hidden, "not yet", 0, 0);
    auto masked = newGroup(*screen);
    masked->setMask(leftHalfMask(100, 100));
    newText(*masked, "cut", 0, 0);

    ASSERT_TRUE(ahead());
    EXPECT_EQ(renderer().ownedTexturesMade(), 2) << "the title and the caption; not the hidden or masked ones";
    ASSERT_TRUE(ahead());
    EXPECT_EQ(renderer().ownedTexturesMade(), 2) << "a second pass finds them made";

    hidden->isVisible = false;
    masked->isVisible = false;
    screen->alpha = 1;
    e.draw();
    EXPECT_EQ(renderer().ownedTexturesMade(), 2) << "the draw found both at the scale it shows them at";
    EXPECT_TRUE(title->drawn() && caption->drawn());

    // A text on screen changes in the draw that shows it (a clock), never ahead.
    caption->setText("レベル 33");
    ASSERT_TRUE(ahead());
    EXPECT_EQ(renderer().ownedTexturesMade(), 2);
    e.draw();
    EXPECT_EQ(renderer().ownedTexturesMade(), 3);
}

TEST_F(TextsAhead, APassPastItsDeadlineLeavesTheRestForLater) {
    auto& e = start();
    newText(e.root(), "one", 10, 10);
    newText(e.root(), "two", 10, 40);
    EXPECT_FALSE(ahead(Clock::now() - std::chrono::milliseconds(1)));
    EXPECT_EQ(renderer().ownedTexturesMade(), 0);
    EXPECT_TRUE(ahead());
    EXPECT_EQ(renderer().ownedTexturesMade(), 2);
}

}  // namespace
