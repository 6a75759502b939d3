#pragma once
// A headless game with the models the settings panel reads and writes, the settings of a build,
// and helpers to tap an object where it is drawn and to keep screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/common/settings.hpp"
#include "app/component/panel/setting.hpp"
#include "app/datasource/local.hpp"
#include "app/model/bgm.hpp"
#include "app/model/se.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "support/headless.hpp"

namespace settingtest {

namespace setting = app::component::panel::setting;

class SettingTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override { game.reset(); }

    void boot(const std::string& device = "desktop", int pixelWidth = 320, int pixelHeight = 480) {
        game.reset();
        game = std::make_unique<testsupport::Headless>([=](eng::EngineConfig& c) {
            c.device = device;
            c.pixelWidth = pixelWidth;
            c.pixelHeight = pixelHeight;
        });
        launch();
    }
    /// The models as start-up loads them, the build's links, and the music playing.
    void launch() {
        app::common::settings::apply({
            {"supportMail", "help@mipotafu.example"},
            {"promotionUrl", "https://mipotafu.example/apps"},
            {"reviewUrlIos", "https://ios.example/review"},
            {"reviewUrlAndroid", "https://android.example/review"},
            {"developerUrlIos", "https://ios.example/developer"},
            {"developerUrlAndroid", "https://android.example/developer"},
        });
        app::datasource::local::load();
        app::model::bgm::load();
        app::model::se::load();
        app::model::bgm::play("main", 0.3);
    }
    /// Quits and starts the game again on the same database.
    void relaunch() {
        game->relaunch();
        launch();
    }
    /// Opens the panel and waits for its slide to end.
    std::shared_ptr<setting::SettingPanel> open() {
        auto panel = setting::create();
        engine().runFor(setting::SLIDE_MS + 50);
        return panel;
    }

    eng::Engine& engine() { return game->engine(); }
    eng::Native& native() { return engine().native(); }
    bool musicPlaying() { return engine().audio().isChannelPlaying(1); }
    std::string lastURL() { return native().openedURLs().empty() ? "" : native().openedURLs().back(); }

    /// A tap at the centre of where the object is drawn.
    void tapOn(const eng::DisplayObject& object) {
        const eng::Bounds b = object.worldBounds();
        tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    void tap(double x, double y) {
        engine().input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, x, y);
        engine().runFrames(1);
    }

    /// Draws the screen into $MIPOTAFU_SHOTS, when set, to be looked at.
    void shot(const std::string& name) {
        const char* dir = std::getenv("MIPOTAFU_SHOTS");
        if (!dir) return;
        std::filesystem::create_directories(dir);
        const auto& s = engine().screen();
        EXPECT_TRUE(engine().screenshot(std::filesystem::path(dir) / (name + "-" + std::to_string(s.pixelWidth) +
                                                                      "x" + std::to_string(s.pixelHeight) + ".png")));
    }

    std::unique_ptr<testsupport::Headless> game;
};

}  // namespace settingtest
