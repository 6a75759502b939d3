// The scroll view: following the finger, ends and momentum, programmatic scrolling, clipping of
// drawing and touches, and buttons inside it that still take taps.
#include <vector>

#include "fixture.hpp"

using namespace eng;
using widgettest::WidgetTest;

namespace {

// A 200 x 200 viewport at (60, 100) over 1000 units of content; a button at content y 100
// (screen y 200) and one at content y 300 (screen y 400, below the viewport).
class ScrollViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        floor = newRect(engine().root(), 160, 240, 320, 480);
        floor->addTouchListener([this](const TouchEvent&) { return ++floorTouches, true; });
        view = newScrollView(engine().root(), options(true));
        visible = button(100, visibleReleases);
        hidden = button(300, hiddenReleases);
    }
    ScrollViewOptions options(bool momentum) {
        ScrollViewOptions o;
        o.left = 60;
        o.top = 100;
        o.width = 200;
        o.height = 200;
        o.scrollHeight = 1000;
        o.momentum = momentum;
        o.listener = [this](const ScrollEvent& e) { events.push_back(e); };
        return o;
    }
    std::shared_ptr<Button> button(double contentY, int& counter) {
        ButtonOptions o;
        o.width = 100;
        o.height = 40;
        o.onRelease = [&counter](const ButtonEvent&) { ++counter; };
        return newButton(view->content(), o, 100, contentY);
    }
    int count(ScrollEvent::Phase phase) const {
        int n = 0;
        for (const auto& e : events) n += e.phase == phase;
        return n;
    }
    std::shared_ptr<Rect> floor;
    std::shared_ptr<ScrollView> view;
    std::shared_ptr<Button> visible, hidden;
    int visibleReleases = 0, hiddenReleases = 0, floorTouches = 0;
    std::vector<ScrollEvent> events;
};

TEST_F(ScrollViewTest, TapsReachButtonsButAVerticalDragBecomesAScroll) {
    tap(160, 200);
    EXPECT_EQ(visibleReleases, 1);
    EXPECT_TRUE(events.empty()) << "a tap on a button does not scroll";

    began(160, 200);
    moved(162, 203);  // within the slop: still a press
    EXPECT_TRUE(visible->isPressed());
    moved(160, 180);
    EXPECT_FALSE(visible->isPressed()) << "the scroll took the touch";
    EXPECT_EQ(engine().input().focus(), view.get());
    EXPECT_DOUBLE_EQ(view->contentY(), -20) << "the content follows the finger from where it began";
    moved(160, 150);
    ended(160, 150);
    EXPECT_EQ(visibleReleases, 1) << "no release after a scroll";
    EXPECT_DOUBLE_EQ(view->contentY(), -50);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().phase, ScrollEvent::Phase::began);
    EXPECT_GE(count(ScrollEvent::Phase::moved), 2);
    EXPECT_EQ(count(ScrollEvent::Phase::ended), 1);
    EXPECT_EQ(floorTouches, 0);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportTakesNoTouches) {
    tap(160, 400);  // the hidden button lies here, clipped away
    EXPECT_EQ(hiddenReleases, 0);
    EXPECT_EQ(floorTouches, 2) << "the touch reached what lies beneath the view";

    view->setContentOffset(0, -200);  // now the same button shows at screen y 200
    tap(160, 200);
    EXPECT_EQ(hiddenReleases, 1);
    EXPECT_EQ(visibleReleases, 0);
}

TEST_F(ScrollViewTest, DragPastAnEndResistsAndSpringsBack) {
    began(160, 150);
    moved(160, 250);  // 100 down from the top: half of it shows
    EXPECT_DOUBLE_EQ(view->contentY(), 50);
    ended(160, 250);
    engine().runFor(400);
    EXPECT_DOUBLE_EQ(view->contentY(), 0);
    EXPECT_FALSE(view->isCoasting());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().phase, ScrollEvent::Phase::ended);
    EXPECT_TRUE(events.back().coasting);

    view->setContentOffset(0, -800);  // the bottom end: 1000 of content in a 200 viewport
    began(160, 250);
    moved(160, 150);
    ended(160, 150);
    engine().runFor(400);
    EXPECT_DOUBLE_EQ(view->contentY(), view->minContentY());
    EXPECT_DOUBLE_EQ(view->minContentY(), -800);
}

TEST_F(ScrollViewTest, AFlickCoastsOnAndComesToRestWithinTheEnds) {
    began(160, 290);
    for (double y = 270; y >= 130; y -= 20) moved(160, y);
    ended(160, 130);
    double atRelease = view->contentY();
    EXPECT_DOUBLE_EQ(atRelease, -160);
    EXPECT_TRUE(view->isCoasting());
    engine().runFor(3000);
    EXPECT_FALSE(view->isCoasting());
    EXPECT_LT(view->contentY(), atRelease - 100) << "momentum carried the content further";
    EXPECT_GE(view->contentY(), view->minContentY());
    EXPECT_EQ(events.back().phase, ScrollEvent::Phase::ended);
}

TEST_F(ScrollViewTest, WithoutMomentumTheContentStopsWithTheFingerInsideTheEnds) {
    view->removeSelf();
    view = newScrollView(engine().root(), options(false));
    began(160, 290);
    for (double y = 270; y >= 130; y -= 20) moved(160, y);
    ended(160, 130);
    EXPECT_FALSE(view->isCoasting());
    engine().runFrames(30);
    EXPECT_DOUBLE_EQ(view->contentY(), -160);
    began(160, 110);
    moved(160, 290);  // would pass the top: held at 0
    ended(160, 290);
    EXPECT_DOUBLE_EQ(view->contentY(), 0);
}

TEST_F(ScrollViewTest, ScrollToPositionArrivesInTimeAndReportsEachStep) {
    view->scrollToPosition(-300, 200);
    engine().runFor(100);
    EXPECT_LT(view->contentY(), 0);
    EXPECT_GT(view->contentY(), -300);
    engine().runFor(150);
    EXPECT_DOUBLE_EQ(view->contentY(), -300);
    EXPECT_GE(count(ScrollEvent::Phase::moved), 5);
    EXPECT_EQ(count(ScrollEvent::Phase::ended), 1);
    EXPECT_DOUBLE_EQ(events.back().contentY, -300);

    view->scrollToPosition(-10, 3);  // shorter than a frame: there at the next one
    engine().runFrames(2);
    EXPECT_DOUBLE_EQ(view->contentY(), -10);
    double x, y;
    view->getContentPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, -10);
}

TEST_F(ScrollViewTest, ContentHeightGrowsWithTheContent) {
    EXPECT_DOUBLE_EQ(view->contentHeight(), 1000);
    newRect(view->content(), 100, 1400, 10, 200);
    EXPECT_DOUBLE_EQ(view->contentHeight(), 1500);
    EXPECT_DOUBLE_EQ(view->minContentY(), -1300);
    EXPECT_DOUBLE_EQ(view->worldBounds().yMax, 300) << "the view measures as its viewport";
}

TEST_F(WidgetTest, ContentIsDrawnOnlyInsideTheViewport) {
    ScrollViewOptions o;
    o.left = 60;
    o.top = 100;
    o.width = 200;
    o.height = 200;
    auto view = newScrollView(engine().root(), o);
    auto red = newRect(view->content(), 100, 500, 400, 1000);
    red->setFillColor(1, 0, 0);
    EXPECT_GT(pixel(160, 200).r, 200);
    EXPECT_GT(pixel(61, 101).r, 200);
    for (auto [px, py] : {std::pair{160, 98}, {160, 302}, {58, 200}, {262, 200}})
        EXPECT_LT(pixel(px, py).r, 50) << px << "," << py;
    view->setContentOffset(0, -950);  // only the last 50 units of content remain in view
    EXPECT_GT(pixel(160, 140).r, 200);
    EXPECT_LT(pixel(160, 160).r, 50);
    EXPECT_LT(pixel(160, 98).r, 50) << "content scrolled above the viewport is cut";
}

}  // namespace

namespace {

// The mouse wheel over the view scrolls it as a drag would, within the ends; over a button inside it
// too; elsewhere it does nothing.
TEST_F(ScrollViewTest, TheWheelScrollsWithinTheEndsAndOnlyOverTheView) {
    engine().input().wheel(160, 150, -120);
    EXPECT_DOUBLE_EQ(view->contentY(), -120);
    EXPECT_EQ(count(ScrollEvent::Phase::began), 1);
    EXPECT_EQ(count(ScrollEvent::Phase::ended), 1);
    ASSERT_FALSE(events.empty());
    EXPECT_DOUBLE_EQ(events.back().contentY, -120);

    engine().input().wheel(160, 200, 5000);  // over the visible button; past the top end
    EXPECT_DOUBLE_EQ(view->contentY(), 0);
    engine().input().wheel(160, 250, -5000);
    EXPECT_DOUBLE_EQ(view->contentY(), -800);

    engine().input().wheel(20, 20, 120);  // outside the viewport
    EXPECT_DOUBLE_EQ(view->contentY(), -800);
    EXPECT_EQ(floorTouches, 0);
    EXPECT_EQ(visibleReleases, 0) << "a wheel is never a tap";
}

}  // namespace
