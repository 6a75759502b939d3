#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "support/headless.hpp"

namespace fs = std::filesystem;

namespace {

struct Pixel {
    int r, g, b;
};

// Loads a saved picture; reports its size and the colour at a point (JPEG: roughly).
struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const fs::path& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (raw) surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Picture() { SDL_FreeSurface(surface); }
    int width() const { return surface->w; }
    int height() const { return surface->h; }
    Pixel at(int x, int y) const {
        auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

void expectNear(Pixel got, Pixel want) {
    EXPECT_NEAR(got.r, want.r, 24);
    EXPECT_NEAR(got.g, want.g, 24);
    EXPECT_NEAR(got.b, want.b, 24);
}

}  // namespace

TEST(Capture, SavedGroupIsItsBoundsAtScreenResolution) {
    testsupport::Headless headless([](eng::EngineConfig& c) {
        c.pixelWidth = 640;  // two pixels per content unit
        c.pixelHeight = 960;
    });
    eng::Engine* engine = &headless.engine();
    // A group that is in no tree: 100 x 50 units, left half red, right half blue.
    auto group = std::make_shared<eng::Group>();
    eng::newRect(*group, 25, 25, 50, 50)->setFillColor(1, 0, 0);
    eng::newRect(*group, 75, 25, 50, 50)->setFillColor(0, 0, 1);
    auto file = engine->config().dataDir / "tmp" / "share-mipotafu.jpg";
    ASSERT_TRUE(engine->native().saveGroup(*group, file, 90));
    Picture pic(file);
    ASSERT_NE(pic.surface, nullptr);
    EXPECT_EQ(pic.width(), 200);
    EXPECT_EQ(pic.height(), 100);
    expectNear(pic.at(50, 50), {255, 0, 0});
    expectNear(pic.at(150, 50), {0, 0, 255});
}

TEST(Capture, RectOfTheScreenShowsWhatLiesThere) {
    testsupport::Headless headless;
    eng::Engine* engine = &headless.engine();
    eng::newRect(engine->root(), 160, 240, 320, 480)->setFillColor(0, 1, 0);
    eng::newRect(engine->root(), 160, 280, 320, 80)->setFillColor(1, 1, 0);  // y 240..320
    auto file = engine->config().dataDir / "capture.jpg";
    ASSERT_TRUE(engine->native().captureRect(0, 120, 320, 320, file));
    Picture pic(file);
    ASSERT_NE(pic.surface, nullptr);
    EXPECT_EQ(pic.width(), 320);
    EXPECT_EQ(pic.height(), 320);
    expectNear(pic.at(160, 60), {0, 255, 0});    // content y 180
    expectNear(pic.at(160, 160), {255, 255, 0});  // content y 280
}

TEST(Capture, NothingToDrawIsAFailureNotAFile) {
    testsupport::Headless headless;
    eng::Engine* engine = &headless.engine();
    eng::Group empty;
    auto file = engine->config().dataDir / "empty.jpg";
    EXPECT_FALSE(engine->native().saveGroup(empty, file, 90));
    EXPECT_FALSE(engine->native().captureRect(0, 0, 0, 10, file));
    EXPECT_FALSE(fs::exists(file));
}
