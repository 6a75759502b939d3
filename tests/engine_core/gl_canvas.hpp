#pragma once
// A GL renderer on a hidden window of SDL's offscreen video driver (EGL, Mesa's llvmpipe), drawing
// into a target texture: GPU paths tested with no display.
#include <SDL.h>

#include <string>

#include "fixture.hpp"

namespace enginetest {

template <int W, int H>
struct GlCanvas {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* target = nullptr;

    explicit GlCanvas(const std::string& driver) {
        int index = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && driver == info.name) index = i;
        }
        if (index < 0) return;
        window = SDL_CreateWindow("canvas", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) sdl = SDL_CreateRenderer(window, index, SDL_RENDERER_ACCELERATED);
        if (sdl) target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, W, H);
    }
    ~GlCanvas() {
        if (target) SDL_DestroyTexture(target);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
    GlCanvas(const GlCanvas&) = delete;
    GlCanvas& operator=(const GlCanvas&) = delete;
    bool ready() const { return target != nullptr; }

    /// Runs `test(canvas, driver)` on a canvas of each GL driver that makes one here; returns how
    /// many did, so that a test with none can skip.
    template <class Test>
    static int forEachDriver(Test&& test) {
        int drivers = 0;
        for (const char* driver : {"opengl", "opengles2"}) {
            GlCanvas canvas(driver);
            if (!canvas.ready()) continue;
            ++drivers;
            test(canvas, driver);
        }
        return drivers;
    }
};

/// An engine test with SDL's offscreen video driver up, for tests that make a GlCanvas.
class OffscreenVideoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        videoUp_ = SDL_VideoInit("offscreen") == 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        if (videoUp_) SDL_VideoQuit();
    }
    bool videoUp_ = false;
};

}  // namespace enginetest
