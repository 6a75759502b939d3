// Pictures of the top screen at three screen shapes, for a person to look at. Written only when
// $MIPOTAFU_SHOT_DIR names a directory.
#include "screens_fixture.hpp"

#include "app/view/names.hpp"

namespace {

class TopScreenshots : public screentest::ScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { start(GetParam().first, GetParam().second); }
};

TEST_P(TopScreenshots, Home) {
    if (!std::getenv("MIPOTAFU_SHOT_DIR")) GTEST_SKIP() << "set MIPOTAFU_SHOT_DIR to write the pictures";
    clearLevels(7, 12);
    enter(app::view::names::TOP);
    auto [w, h] = GetParam();
    EXPECT_TRUE(shot("top-" + std::to_string(w) + "x" + std::to_string(h)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TopScreenshots,
                         ::testing::Values(std::pair{320, 480}, std::pair{640, 1136}, std::pair{1024, 768}));

}  // namespace
