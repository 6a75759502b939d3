#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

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

namespace {

// A config that says "not headless" on the headless backend: captures go the window's way, read
// back over the following steps and written on the worker.
void desktopAt1280(eng::EngineConfig& c) {
    c.headless = false;
    c.pixelWidth = 1280;  // four pixels per content unit: a 320-unit square is 1280 x 1280
    c.pixelHeight = 1920;
}

// Stripes across the captured square (content y 120..440), so that rows read back in the wrong
// band or place show.
void stripes(eng::Engine& engine) {
    eng::newRect(engine.root(), 160, 160, 320, 80)->setFillColor(1, 0, 0);  // y 120..200
    eng::newRect(engine.root(), 160, 280, 320, 160)->setFillColor(0, 1, 0);  // y 200..360
    eng::newRect(engine.root(), 160, 400, 320, 80)->setFillColor(0, 0, 1);  // y 360..440
}

void expectStripes(const fs::path& file) {
    Picture pic(file);
    ASSERT_NE(pic.surface, nullptr);
    EXPECT_EQ(pic.width(), 1280);
    EXPECT_EQ(pic.height(), 1280);
    for (int x : {10, 640, 1270}) {
        expectNear(pic.at(x, 10), {255, 0, 0});
        expectNear(pic.at(x, 310), {255, 0, 0});
        expectNear(pic.at(x, 330), {0, 255, 0});
        expectNear(pic.at(x, 940), {0, 255, 0});
        expectNear(pic.at(x, 970), {0, 0, 255});
        expectNear(pic.at(x, 1270), {0, 0, 255});
    }
}

}  // namespace

TEST(Capture, InAWindowTheFileIsWholeOnceFinishedAndToldOnce) {
    for (int stepsFirst : {0, 1, 10}) {  // finished at once, mid-readback, after the worker had it
        SCOPED_TRACE(stepsFirst);
        testsupport::Headless headless(desktopAt1280);
        eng::Engine& engine = headless.engine();
        stripes(engine);
        const auto file = headless.dataDir() / "tmp" / "play.jpg";
        std::vector<bool> told;
        ASSERT_TRUE(engine.native().captureRect(0, 120, 320, 320, file, [&](bool ok) { told.push_back(ok); }));
        EXPECT_FALSE(fs::exists(file)) << "read back in the steps after";
        engine.runFrames(stepsFirst);
        // What was drawn after the capture's frame is not in it.
        eng::newRect(engine.root(), 160, 280, 320, 320)->setFillColor(1, 1, 1);
        EXPECT_TRUE(engine.native().finishCapture(file));
        expectStripes(file);
        engine.runFrames(2);
        EXPECT_EQ(told, std::vector<bool>{true});
    }
}

TEST(Capture, InAWindowAFileThatCannotBeWrittenIsToldAndNotFinished) {
    testsupport::Headless headless(desktopAt1280);
    eng::Engine& engine = headless.engine();
    stripes(engine);
    fs::create_directories(headless.dataDir());
    std::ofstream(headless.dataDir() / "plain") << "x";
    const auto file = headless.dataDir() / "plain" / "play.jpg";
    std::vector<bool> told;
    ASSERT_TRUE(engine.native().captureRect(0, 120, 320, 320, file, [&](bool ok) { told.push_back(ok); }));
    EXPECT_FALSE(engine.native().finishCapture(file));
    engine.runFrames(1);
    EXPECT_EQ(told, std::vector<bool>{false});
}

TEST(Capture, QuittingRightAfterACaptureInAWindowStillWritesIt) {
    testsupport::Headless headless(desktopAt1280);
    stripes(headless.engine());
    const auto file = headless.dataDir() / "tmp" / "last.jpg";
    ASSERT_TRUE(headless.engine().native().captureRect(0, 120, 320, 320, file));
    headless.relaunch();  // the engine ends with the capture neither read back nor written
    expectStripes(file);
}

TEST(Capture, InAWindowTwoCapturesInOneStepAreBothWhole) {
    testsupport::Headless headless(desktopAt1280);
    eng::Engine& engine = headless.engine();
    stripes(engine);
    const auto first = headless.dataDir() / "tmp" / "1.jpg", second = headless.dataDir() / "tmp" / "2.jpg";
    ASSERT_TRUE(engine.native().captureRect(0, 120, 320, 320, first));
    ASSERT_TRUE(engine.native().captureRect(0, 120, 320, 320, second));
    engine.runFrames(5);
    EXPECT_TRUE(engine.native().finishCapture(first));
    EXPECT_TRUE(engine.native().finishCapture(second));
    expectStripes(first);
    expectStripes(second);
}

TEST(Capture, InAWindowACaptureDiscardedBeforeItIsReadBackLeavesNoFile) {
    testsupport::Headless headless(desktopAt1280);
    eng::Engine& engine = headless.engine();
    stripes(engine);
    const auto file = headless.dataDir() / "tmp" / "dropped.jpg";
    bool told = false;
    ASSERT_TRUE(engine.native().captureRect(0, 120, 320, 320, file, [&](bool) { told = true; }));
    engine.native().discardCapture(file);
    engine.runFrames(5);
    EXPECT_FALSE(engine.native().finishCapture(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(told);
}

TEST(Capture, InAWindowATargetMadeAheadIsTheOneUsedAndGoesOnceNothingExpectsOne) {
    testsupport::Headless headless(desktopAt1280);
    eng::Engine& engine = headless.engine();
    eng::Native& native = engine.native();
    stripes(engine);
    const auto file = headless.dataDir() / "tmp" / "ahead.jpg";

    native.prepareCapture(320, 320);
    engine.runFrames(2);
    EXPECT_FALSE(native.holdsCaptureTarget()) << "not made in the steps right after the asking one";
    engine.runFrames(60);
    ASSERT_TRUE(native.holdsCaptureTarget());
    EXPECT_EQ(native.captureTargetsMade(), 1);
    ASSERT_TRUE(native.captureRect(0, 120, 320, 320, file));
    EXPECT_EQ(native.captureTargetsMade(), 1) << "the capture made a target of its own";
    ASSERT_TRUE(native.finishCapture(file));
    expectStripes(file);  // drawn into a target that was cleared ahead: nothing of that shows
    EXPECT_FALSE(native.holdsCaptureTarget()) << "read back and nothing expected: the target is let go";

    // A capture before the target is made uses up what was expected: nothing is made after it.
    native.prepareCapture(320, 320);
    ASSERT_TRUE(native.captureRect(0, 120, 320, 320, file));
    EXPECT_EQ(native.captureTargetsMade(), 2);
    engine.runFrames(60);
    EXPECT_EQ(native.captureTargetsMade(), 2);
    EXPECT_FALSE(native.holdsCaptureTarget());

    // Expected again while it is read back: kept; then forgotten: let go.
    ASSERT_TRUE(native.captureRect(0, 120, 320, 320, file));
    native.prepareCapture(320, 320);
    engine.runFrames(60);
    EXPECT_TRUE(native.holdsCaptureTarget());
    EXPECT_EQ(native.captureTargetsMade(), 3);
    native.forgetCapture();
    EXPECT_FALSE(native.holdsCaptureTarget());
    native.prepareCapture(320, 320);
    native.forgetCapture();
    engine.runFrames(60);
    EXPECT_FALSE(native.holdsCaptureTarget());
    EXPECT_EQ(native.captureTargetsMade(), 3);
}
