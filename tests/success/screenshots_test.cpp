// Pictures of the screens after a play, for a person to look at: written to $MIPOTAFU_SHOTS at a
// phone's two sizes. Without the variable there is nothing to write and the test is skipped.
#include <gtest/gtest.h>

#include "../result/game_fixture.hpp"
#include "app/component/panel/share.hpp"
#include "app/component/panel/success.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"

namespace names = app::view::names;
using nlohmann::json;

namespace {

// Each test runs once for each size listed at the end, as a pair of width and height that is
// handed to the boot.
class Screenshots : public screens::GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies can read the variable again
    // without checking it for null.
    void SetUp() override {
        if (!std::getenv("MIPOTAFU_SHOTS")) GTEST_SKIP() << "set MIPOTAFU_SHOTS to a folder to write them";
        boot(GetParam().first, GetParam().second);
    }
    // The 2000 ms outlast the stars: one lights about every 400 ms, so a third is lit by about
    // 1250 ms and has stopped swinging by about 1650 ms. The panel is removed at the end so that
    // it does not show in the next picture.
    void overStage(const json& startRecord, const json& outcome, const std::string& name) {
        enter(names::STAGE, startRecord);
        run(300);
        auto panel = app::component::panel::success::create(outcome);
        run(2000);
        EXPECT_TRUE(shot(name));
        panel->removeSelf();
    }
};

TEST_P(Screenshots, ResultScene) {
    app::model::user::saveLevelStar(1, 3);
    enter(names::RESULT, {{"mode", "level"}, {"level", 12}, {"score", 40}, {"isHard", false}, {"percent", 0.3}});
    run(800);
    EXPECT_TRUE(shot("result"));
    app::model::user::saveLevelStar(1, 0);
    enter(names::RESULT, {{"mode", "level"}, {"level", 1}, {"score", 0}, {"isHard", false}, {"percent", 0}});
    run(800);
    EXPECT_TRUE(shot("result-first-level"));
}

TEST_P(Screenshots, SuccessPanelInEachModeAndTheSharePanel) {
    // This one has to come before the read mark below: while "stage1" is unread, a clear of level
    // 1 gets the first-play panel, with a single centred button.
    overStage({{"mode", "level"}, {"level", 1}}, {{"mode", "level"}, {"level", 1}, {"score", 120}, {"star", 3}},
              "success-level1-first");
    app::model::tutorial::markRead("stage1");
    overStage({{"mode", "level"}, {"level", 12}},
              {{"mode", "level"}, {"level", 12}, {"score", 450}, {"star", 2}, {"isHard", false}}, "success-level");
    overStage({{"mode", "timeattack"}}, {{"mode", "timeattack"}, {"score", 6543.4}, {"star", 0}},
              "success-timeattack");
    overStage({{"mode", "challenge"}}, {{"mode", "challenge"}, {"score", 12340}, {"star", 0}}, "success-challenge");

    // This panel is not removed, so the share panel made next is pictured on top of it.
    app::component::panel::success::create({{"mode", "level"}, {"level", 37}, {"score", 620}, {"star", 3}});
    run(900);
    app::component::panel::share::create({{"mode", "level"}, {"level", 37}, {"score", 620}});
    run(600);
    EXPECT_TRUE(shot("share"));
    // The saved picture itself, as the share sheet gets it.
    const auto& screen = engine().screen();
    // The screen's pixel size is part of the name, so the runs at the two sizes do not overwrite
    // each other's picture.
    const auto copy = std::filesystem::path(std::getenv("MIPOTAFU_SHOTS")) /
                      ("share-picture-" + std::to_string(screen.pixelWidth) + "x" + std::to_string(screen.pixelHeight) + ".jpg");
    // Without overwrite_existing the copy would throw when the folder still holds the picture of
    // an earlier run.
    std::filesystem::copy_file(game->dataDir() / "tmp" / "share-mipotafu.jpg", copy,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(std::filesystem::exists(copy));
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, Screenshots, ::testing::Values(std::pair{320, 480}, std::pair{640, 1136}),
                         [](const auto& info) {
                             // Names the runs by size, as in 320x480, where gtest would otherwise
                             // number them. Such a name may hold only letters, digits and
                             // underscores.
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
