// The driver's warm-up for masked composites draws nothing anyone sees, leaves the renderer as
// it found it, runs only when asked, within its deadline, and once. A GL renderer on SDL's
// offscreen video driver (EGL, Mesa's llvmpipe), so no display is needed.
#include <SDL.h>

#include <chrono>
#include <vector>

#include "eng/render.hpp"
#include "fixture.hpp"
#include "gl_canvas.hpp"

using namespace eng;

namespace {

// Each test asks for the warm-up with askDriverWarmUp, then calls warmDriverAhead with a deadline.
// Its result says whether states are left to draw, and driverStatesWarmed counts those done so
// far, up to the fixed total of driverWarmUpStates. One test paints known pixels and state first
// and compares them afterwards; the others follow the count through calls with late, generous or
// missing requests. The engine is started first in every test because each Renderer made here
// draws with that engine's assets.
constexpr int canvasW = 24, canvasH = 16;
using GlCanvas = enginetest::GlCanvas<canvasW, canvasH>;
using Clock = std::chrono::steady_clock;

// Reads back a whole target as tightly packed RGBA rows, w * 4 bytes each; a null target means the
// window's back buffer. SDL reads from whatever target is bound, so the wanted one is bound for
// the read and the earlier one put back, though its clip does not survive a real switch.
std::vector<Uint8> pixelsOf(SDL_Renderer* sdl, SDL_Texture* target, int w, int h) {
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, target);
    std::vector<Uint8> px(static_cast<size_t>(w) * h * 4);
    EXPECT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4), 0) << SDL_GetError();
    SDL_SetRenderTarget(sdl, before);
    return px;
}

class DriverWarmUpTest : public enginetest::OffscreenVideoTest {};

// The screen (the window's back buffer) and the target being drawn into when the warm-up runs
// both keep every pixel; the target, its clip and the draw colour are the caller's again.
TEST_F(DriverWarmUpTest, DrawsNothingVisibleAndPutsTheRendererBack) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        int sw = 0, sh = 0;
        // The window has its own size, unrelated to canvasW and canvasH, so the size of the
        // screen's readback is asked of SDL.
        SDL_GetRendererOutputSize(canvas.sdl, &sw, &sh);
        Renderer r(canvas.sdl, engine_->assets());
        ASSERT_TRUE(r.composesMasksOnGpu()) << driver;

        // Screen and target get different colours, so a stray draw into either one shows up as
        // changed pixels.
        SDL_SetRenderTarget(canvas.sdl, nullptr);
        SDL_SetRenderDrawColor(canvas.sdl, 40, 90, 200, 255);
        SDL_RenderClear(canvas.sdl);
        SDL_SetRenderTarget(canvas.sdl, canvas.target);
        SDL_SetRenderDrawColor(canvas.sdl, 200, 30, 60, 128);
        SDL_RenderClear(canvas.sdl);
        const SDL_Rect clip{2, 3, 10, 8};
        SDL_RenderSetClipRect(canvas.sdl, &clip);
        // Four different channel values, so a colour that is reset or has channels swapped cannot
        // pass for the caller's.
        SDL_SetRenderDrawColor(canvas.sdl, 1, 2, 3, 4);
        const auto screenBefore = pixelsOf(canvas.sdl, nullptr, sw, sh);
        const auto targetBefore = pixelsOf(canvas.sdl, canvas.target, canvasW, canvasH);
        SDL_RenderSetClipRect(canvas.sdl, &clip);  // reading another target reset it

        r.askDriverWarmUp();
        // The loop needs no body: each call draws states until its deadline and returns false once
        // none are left.
        while (r.warmDriverAhead(Clock::now() + std::chrono::seconds(10))) {
        }
        EXPECT_EQ(r.driverStatesWarmed(), Renderer::driverWarmUpStates()) << driver;

        // Target, clip and colour are checked before the pixels, since pixelsOf switches targets
        // itself and would disturb the clip.
        EXPECT_EQ(SDL_GetRenderTarget(canvas.sdl), canvas.target) << driver;
        SDL_Rect after{};
        SDL_RenderGetClipRect(canvas.sdl, &after);
        EXPECT_TRUE(SDL_RenderIsClipEnabled(canvas.sdl) && after.x == clip.x && after.y == clip.y && after.w == clip.w &&
                    after.h == clip.h)
            << driver;
        Uint8 c[4] = {};
        SDL_GetRenderDrawColor(canvas.sdl, &c[0], &c[1], &c[2], &c[3]);
        EXPECT_TRUE(c[0] == 1 && c[1] == 2 && c[2] == 3 && c[3] == 4) << driver;
        EXPECT_TRUE(pixelsOf(canvas.sdl, canvas.target, canvasW, canvasH) == targetBefore) << driver << ": the target";
        EXPECT_TRUE(pixelsOf(canvas.sdl, nullptr, sw, sh) == screenBefore) << driver << ": the screen";
        SDL_RenderSetClipRect(canvas.sdl, nullptr);
        SDL_SetRenderTarget(canvas.sdl, nullptr);
    });
    // With no driver the callback never ran and nothing was checked, so the test reports a skip
    // instead of a pass.
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}

TEST_F(DriverWarmUpTest, RunsOnlyWhenAskedAStateAPastDeadlineAndOnce) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    GlCanvas canvas("opengl");
    if (!canvas.ready()) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
    Renderer r(canvas.sdl, engine_->assets());
    // The second call below must still return true, which takes at least a third state waiting
    // after two are drawn.
    ASSERT_GT(Renderer::driverWarmUpStates(), 2u);

    EXPECT_FALSE(r.warmDriverAhead(Clock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(r.driverStatesWarmed(), 0u) << "not asked";

    r.askDriverWarmUp();
    // Taken once and reused, so the deadline has been reached by the time of both calls.
    const auto past = Clock::now();
    EXPECT_TRUE(r.warmDriverAhead(past));
    EXPECT_EQ(r.driverStatesWarmed(), 1u) << "a deadline already passed still draws one state, and no more";
    EXPECT_TRUE(r.warmDriverAhead(past));
    EXPECT_EQ(r.driverStatesWarmed(), 2u);

    while (r.warmDriverAhead(Clock::now() + std::chrono::seconds(10))) {
    }
    EXPECT_EQ(r.driverStatesWarmed(), Renderer::driverWarmUpStates());
    r.askDriverWarmUp();
    EXPECT_FALSE(r.warmDriverAhead(Clock::now() + std::chrono::seconds(10))) << "once per renderer";
    EXPECT_EQ(r.driverStatesWarmed(), Renderer::driverWarmUpStates());
}

// The software renderer is checked before the video skip, so that half runs even where no GL
// driver exists. The second half uses a GL renderer with GPU masks switched off, which shows that
// the way masks are composed decides, not the driver alone.
TEST_F(DriverWarmUpTest, NothingWhereCompositesAreMadeOnTheCpu) {
    auto& e = start();
    Renderer& headless = *e.backend().renderer();
    headless.askDriverWarmUp();
    EXPECT_FALSE(headless.warmDriverAhead(Clock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(headless.driverStatesWarmed(), 0u) << "SDL's software renderer";

    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    GlCanvas canvas("opengl");
    if (!canvas.ready()) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
    Renderer r(canvas.sdl, engine_->assets());
    r.allowMasksOnGpu(false);
    r.askDriverWarmUp();
    EXPECT_FALSE(r.warmDriverAhead(Clock::now() + std::chrono::seconds(10)));
    EXPECT_EQ(r.driverStatesWarmed(), 0u);
}

}  // namespace
