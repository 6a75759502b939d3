// The time attack's progress bar: where the filled bar's mask and the face stand for a fraction.
#include <gtest/gtest.h>

#include "app/component/ui/progressbar.hpp"
#include "app/model/user.hpp"
#include "game_fixture.hpp"

namespace bar = app::component::ui::progressbar;

namespace {

class ProgressBar : public screens::GameTest {};

struct Point {
    double fraction, maskX, faceX;
};

// Outside 0..1 the bar holds at its ends: a late scroll past the stack cannot overfill it.
const Point kPoints[] = {{0, -336, -84}, {0.5, -168, 0}, {1, 0, 84}, {1.25, 0, 84}, {-0.1, -336, -84}};

TEST_F(ProgressBar, ShowsTheFractionAtOnce) {
    auto b = bar::create(engine().root());
    ASSERT_NE(b->bar().mask(), nullptr);
    EXPECT_DOUBLE_EQ(b->bar().mask()->maskX, -336) << "a new bar is empty";
    EXPECT_DOUBLE_EQ(b->face().x, -84);
    for (const auto& p : kPoints) {
        b->progress(p.fraction);
        EXPECT_DOUBLE_EQ(b->bar().mask()->maskX, p.maskX) << "fraction " << p.fraction;
        EXPECT_DOUBLE_EQ(b->face().x, p.faceX) << "fraction " << p.fraction;
    }
}

TEST_F(ProgressBar, SmoothMoveArrivesAfterTwoSecondsAndAnImmediateOneOverridesIt) {
    auto b = bar::create(engine().root());
    b->progressSmooth(0.5);
    run(1000);
    EXPECT_GT(b->bar().mask()->maskX, -336);
    EXPECT_LT(b->bar().mask()->maskX, -168);
    run(1100);
    EXPECT_DOUBLE_EQ(b->bar().mask()->maskX, -168);
    EXPECT_DOUBLE_EQ(b->face().x, 0);

    b->progressSmooth(1);
    run(500);
    b->progress(0.25);  // must not be dragged on by the unfinished move
    run(2000);
    EXPECT_DOUBLE_EQ(b->bar().mask()->maskX, -252);
    EXPECT_DOUBLE_EQ(b->face().x, -42);
}

TEST_F(ProgressBar, CarriesThePlayingCharactersFace) {
    EXPECT_EQ(bar::create(engine().root())->face().path(), "images/tafu/face/mipo.png");
    app::model::user::currentChar(3);
    auto b = bar::create(engine().root());
    EXPECT_EQ(b->face().path(), "images/tafu/face/arai.png");
    EXPECT_TRUE(b->face().loaded());
}

}  // namespace
