// Pictures of the collection panel over the top screen at three screen shapes, for a person to
// look at. Written only when $MIPOTAFU_SHOT_DIR names a directory.
#include "../top/screens_fixture.hpp"

#include "app/component/panel/collection.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"

namespace {

class CollectionScreenshots : public screentest::ScreenTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { start(GetParam().first, GetParam().second); }
};

TEST_P(CollectionScreenshots, OverTheTopScreen) {
    if (!std::getenv("MIPOTAFU_SHOT_DIR")) GTEST_SKIP() << "set MIPOTAFU_SHOT_DIR to write the pictures";
    app::model::user::hasChar(2, 1);
    app::model::user::currentChar(2);
    app::model::user::point(42);
    enter(app::view::names::TOP);
    app::component::panel::collection::create();
    engine().runFor(1000);
    EXPECT_TRUE(shot("collection-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second)));
}

INSTANTIATE_TEST_SUITE_P(Sizes, CollectionScreenshots,
                         ::testing::Values(std::pair{320, 480}, std::pair{640, 1136}, std::pair{1024, 768}));

}  // namespace
