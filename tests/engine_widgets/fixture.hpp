#pragma once
// A fresh headless engine per test and a few touch helpers; each injected phase is delivered in
// its own frame, as a finger's would be.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/widget.hpp"
#include "support/screenshot_pixels.hpp"

namespace widgettest {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("engine_widgets_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "assets");
        eng::EngineConfig config;
        config.headless = true;
        config.assetDir = dir_ / "assets";
        config.dataDir = dir_ / "data";
        engine_ = std::make_unique<eng::Engine>(config, nullptr);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    eng::Engine& engine() { return *engine_; }
    void touch(eng::TouchPhase phase, double x, double y, int id = 0) {
        engine_->input().injectTouch(phase, id, x, y);
        engine_->runFrames(1);
    }
    void began(double x, double y) { touch(eng::TouchPhase::began, x, y); }
    void moved(double x, double y) { touch(eng::TouchPhase::moved, x, y); }
    void ended(double x, double y) { touch(eng::TouchPhase::ended, x, y); }
    void tap(double x, double y) {
        began(x, y);
        ended(x, y);
    }

    /// Red, green, blue of the screenshot's pixel at (px, py).
    SDL_Color pixel(int px, int py) { return testsupport::screenshotPixel(*engine_, dir_ / "shot.png", px, py); }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace widgettest
