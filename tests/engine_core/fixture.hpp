#pragma once
// A fresh headless engine per test, with its own asset and data directories, and small PNG
// fixtures made on the spot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "eng/backend.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "support/screenshot_pixels.hpp"

namespace enginetest {

struct Rgba {
    int r, g, b, a;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("engine_core_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "assets");
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    eng::Engine& start(int w = 320, int h = 480, eng::EngineConfig extra = {}) {
        extra.headless = true;
        extra.pixelWidth = w;
        extra.pixelHeight = h;
        extra.assetDir = dir_ / "assets";
        extra.dataDir = dir_ / "data";
        // The engine knows no font files; these tests write every name with the system's CJK font.
        if (extra.fonts.empty())
            extra.fonts = {{"default",
                            {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                             "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"}}};
        engine_ = std::make_unique<eng::Engine>(extra, nullptr);
        return *engine_;
    }

    /// Writes a w x h PNG under the asset dir, every pixel from colourAt(x, y).
    template <class F>
    std::string writePng(const std::string& name, int w, int h, F colourAt) {
        testsupport::writePng(dir_ / "assets" / name, w, h, colourAt);
        return name;
    }

    /// A mask whose left half is white and right half black.
    std::shared_ptr<eng::Mask> leftHalfMask(int w, int h) {
        std::vector<std::uint8_t> grey(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) grey[static_cast<size_t>(y * w + x)] = x < w / 2 ? 255 : 0;
        return eng::Mask::fromPixels(w, h, grey);
    }

    /// Screenshot pixel at (px, py).
    Rgba pixel(int px, int py) {
        SDL_Color c = testsupport::screenshotPixel(*engine_, dir_ / "shot.png", px, py);
        return Rgba{c.r, c.g, c.b, c.a};
    }

    std::filesystem::path dir_;
    std::unique_ptr<eng::Engine> engine_;
};

inline bool near(const Rgba& a, const Rgba& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace enginetest
