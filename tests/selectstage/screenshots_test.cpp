// Pictures of the level select near level 1 and scrolled to the top, at three screen shapes, for
// a person to look at. Written only when $MIPOTAFU_SHOT_DIR names a directory.
#include "../top/screens_fixture.hpp"

#include "app/view/names.hpp"
#include "app/view/selectstage.hpp"

namespace {

class SelectStageScreenshots : public screentest::ScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { start(GetParam().first, GetParam().second); }
};

TEST_P(SelectStageScreenshots, NearLevelOneAndAtTheTop) {
    if (!std::getenv("MIPOTAFU_SHOT_DIR")) GTEST_SKIP() << "set MIPOTAFU_SHOT_DIR to write the pictures";
    app::model::user::saveLevelStar(1, 2);
    app::model::user::saveLevelStar(2, 3);
    app::model::user::point(57);
    enter(app::view::names::SELECT_STAGE);
    const auto size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    EXPECT_TRUE(shot("selectstage-bottom-" + size));

    auto& view = scene<app::view::selectstage::SelectStage>(app::view::names::SELECT_STAGE);
    double x, y;
    whereIs(view.scrollBar().track(), x, y);
    tap(x, y - 55);  // the top of the track
    engine().runFor(500);
    EXPECT_TRUE(shot("selectstage-top-" + size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SelectStageScreenshots,
                         ::testing::Values(std::pair{320, 480}, std::pair{640, 1136}, std::pair{1024, 768}));

}  // namespace
