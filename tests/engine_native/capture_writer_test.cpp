// The worker that writes captures: a file is whole under its name or not there, a reader waits
// for it, a failure is told, and quitting with writes queued loses none of them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "eng/capture_writer.hpp"
#include "support/headless.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int W = 64, H = 48;

// The top half red, the bottom half blue.
eng::CapturePixels twoBands() {
    auto p = eng::CapturePixels::make(W, H, SDL_PIXELFORMAT_RGBA32, {});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint8_t* px = p.bytes.get() + y * p.pitch + x * 4;
            const bool top = y < H / 2;
            px[0] = top ? 255 : 0, px[1] = 0, px[2] = top ? 0 : 255, px[3] = 255;
        }
    return p;
}

// True when the file decodes as the two bands (JPEG: roughly).
bool isTwoBands(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto at = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    const bool ok = s->w == W && s->h == H && at(W / 2, 4)[0] > 200 && at(W / 2, 4)[2] < 60 && at(W / 2, H - 4)[2] > 200 &&
                    at(W / 2, H - 4)[0] < 60;
    SDL_FreeSurface(s);
    return ok;
}

// Holds the worker before each write until open() is called; reached() waits until the worker
// is on its first write.
struct Gate {
    std::promise<void> opened, entered;
    std::shared_future<void> waitFor = opened.get_future().share();
    std::future<void> onFirst = entered.get_future();
    std::atomic<bool> first{true};
    void hold(eng::CaptureWriter& writer) {
        writer.setBeforeWrite([this, f = waitFor] {
            if (first.exchange(false)) entered.set_value();
            f.wait();
        });
    }
    void reached() { onFirst.wait(); }
    void open() { opened.set_value(); }
};

class CaptureWriterTest : public testing::Test {
protected:
    testsupport::Headless headless;  // SDL and a data directory
    fs::path file(const std::string& name) const { return headless.dataDir() / "tmp" / name; }
};

}  // namespace

TEST_F(CaptureWriterTest, AReaderWaitsForTheWholeFileAndNothingShowsUnderItsNameBefore) {
    eng::CaptureWriter writer(true);
    Gate gate;
    gate.hold(writer);
    std::vector<bool> told;
    writer.write(twoBands(), file("a.jpg"), 90, [&](bool ok) { told.push_back(ok); });
    EXPECT_TRUE(writer.pending(file("a.jpg")));
    EXPECT_FALSE(fs::exists(file("a.jpg")));
    writer.deliver();
    EXPECT_TRUE(told.empty()) << "told before it was written";

    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // lets the reader get to its wait first
        gate.open();
    });
    EXPECT_TRUE(writer.finish(file("a.jpg")));
    EXPECT_TRUE(isTwoBands(file("a.jpg")));
    opener.join();
    EXPECT_FALSE(writer.pending(file("a.jpg")));
    EXPECT_FALSE(fs::exists(file("a.jpg.part")));
    writer.deliver();
    writer.deliver();
    EXPECT_EQ(told, std::vector<bool>{true}) << "told once, on the caller's thread";
}

TEST_F(CaptureWriterTest, AFailedWriteIsToldAndTheReaderLearnsOfIt) {
    struct Case {
        const char* what;
        bool olderPicture;  // a picture already lies at the path
        bool noPixels;
        bool parentIsAFile;
    };
    for (const Case c : {Case{"the folder cannot be made", false, false, true},
                         Case{"nothing to encode, an older picture there", true, true, false}}) {
        SCOPED_TRACE(c.what);
        eng::CaptureWriter writer(true);
        fs::path path = file(std::string(c.what).substr(0, 8) + ".jpg");
        if (c.parentIsAFile) {
            fs::create_directories(file(""));
            std::ofstream(file("plain")) << "x";
            path = file("plain") / "a.jpg";
        }
        if (c.olderPicture) {
            writer.write(twoBands(), path, 90);
            ASSERT_TRUE(writer.finish(path));
        }
        bool told = false, written = true;
        writer.write(c.noPixels ? eng::CapturePixels{} : twoBands(), path, 90, [&](bool ok) { told = true, written = ok; });
        EXPECT_FALSE(writer.finish(path)) << "an older picture is not this capture";
        writer.deliver();
        EXPECT_TRUE(told);
        EXPECT_FALSE(written);
        EXPECT_FALSE(fs::exists(path.string() + ".part"));
    }
}

TEST_F(CaptureWriterTest, QuittingWithWritesQueuedWritesThemAll) {
    auto writer = std::make_unique<eng::CaptureWriter>(true);
    Gate gate;
    gate.hold(*writer);
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) writer->write(twoBands(), file(name), 90);
    std::thread quitting([&] { writer.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // the writer is closing while all three wait
    gate.open();
    quitting.join();
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) EXPECT_TRUE(isTwoBands(file(name))) << name;
}

TEST_F(CaptureWriterTest, ADiscardedCaptureIsNotLeftBehindByAWriteUnderWayOrQueued) {
    eng::CaptureWriter writer(true);
    Gate gate;
    gate.hold(writer);
    int told = 0;
    for (int i = 0; i < 2; ++i) writer.write(twoBands(), file("gone.jpg"), 90, [&](bool) { ++told; });
    writer.write(twoBands(), file("kept.jpg"), 90);
    gate.reached();  // the first is under way, the second queued
    writer.discard(file("gone.jpg"));  // does not wait for the held write
    gate.open();
    EXPECT_TRUE(writer.finish(file("kept.jpg")));
    EXPECT_FALSE(writer.finish(file("gone.jpg")));
    EXPECT_FALSE(fs::exists(file("gone.jpg")));
    EXPECT_FALSE(fs::exists(file("gone.jpg.part")));
    writer.deliver();
    EXPECT_EQ(told, 0);
}

TEST_F(CaptureWriterTest, WithoutAWorkerTheFileIsWrittenBeforeWriteReturns) {
    eng::CaptureWriter writer(false);
    bool told = false;
    writer.write(twoBands(), file("now.jpg"), 90, [&](bool ok) { told = ok; });
    EXPECT_TRUE(told);
    EXPECT_TRUE(isTwoBands(file("now.jpg")));
}
