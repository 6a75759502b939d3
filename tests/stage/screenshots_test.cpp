// Pictures of plays for a person to look at: level 1 at its start, a level in the middle of a
// play, a time attack with its clock and bar, and a challenge deep in its stack, on a 320 x 480
// and a 640 x 1136 screen. Written only when MIPOTAFU_STAGE_SHOTS names a directory.
#include <cstdlib>
#include <filesystem>

#include "app/component/ui/progressbar.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;

struct Size {
    int w, h;
};

class Shots : public StageTest, public ::testing::WithParamInterface<Size> {
protected:
    Shots() : StageTest({.pixelWidth = GetParam().w, .pixelHeight = GetParam().h, .seed = 5}) {
        // The real bar, so the picture shows it.
        linkStage([](stage::Links& links) {
            links.createProgressBar = [](eng::Group& group) {
                auto bar = app::component::ui::progressbar::create(group);
                std::weak_ptr<app::component::ui::progressbar::ProgressBar> weak = bar;
                return stage::ProgressBarHandle{bar, [weak](double f) {
                                                    if (auto b = weak.lock()) b->progress(f);
                                                }};
            };
        });
    }
    void SetUp() override {
        const char* dir = std::getenv("MIPOTAFU_STAGE_SHOTS");
        if (!dir) GTEST_SKIP() << "set MIPOTAFU_STAGE_SHOTS to a directory to write the pictures";
        dir_ = dir;
        std::filesystem::create_directories(dir_);
    }
    void shoot(const std::string& name) {
        const auto file = dir_ / (name + "-" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png");
        ASSERT_TRUE(engine().screenshot(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
    }
    /// Digs with the hero kept over the middle, so that the play goes deep instead of falling off.
    void digDeep(int sets) {
        for (int i = 0; i < 4000 && scene().play().currentSet - 1 < sets && !scene().play().ended; ++i) {
            steerToTheMiddle();
            knockUnderTheHero();
            engine().runFor(250);
        }
    }
    std::filesystem::path dir_;
};

TEST_P(Shots, Plays) {
    enter({{"mode", "level"}, {"level", 1}});
    engine().runFor(1500);
    shoot("level1-start");

    enter({{"mode", "level"}, {"level", 14}});
    engine().runFor(800);
    digUntil([&] { return scene().play().scrolled > 150 || scene().play().ended; }, 20000);
    engine().runFor(300);
    shoot("level14-mid-play");

    enter({{"mode", "timeattack"}});
    engine().runFor(800);
    digDeep(8);
    engine().runFor(300);
    shoot("timeattack-clock-and-bar");

    enter({{"mode", "challenge"}});
    engine().runFor(800);
    digDeep(25);
    engine().runFor(300);
    shoot("challenge-deep");
}

INSTANTIATE_TEST_SUITE_P(Screens, Shots, ::testing::Values(Size{320, 480}, Size{640, 1136}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
