// Masked objects composited by a GL renderer into target textures look as the CPU composite does.
// The tests make a hidden window on SDL's offscreen video driver (EGL, Mesa's llvmpipe), so they
// need no display.
#include <SDL.h>

#include <cmath>
#include <cstdlib>  // says whether this is the GNU C library
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "eng/capture_writer.hpp"
#include "eng/render.hpp"
#include "fixture.hpp"
#include "gl_canvas.hpp"

using namespace eng;
using enginetest::EngineTest;
using enginetest::Rgba;

namespace {

constexpr int canvasW = 160, canvasH = 120;
using GlCanvas = enginetest::GlCanvas<canvasW, canvasH>;

struct Picture {
    std::vector<Uint8> rgba;
    Rgba at(int x, int y) const {
        const Uint8* p = rgba.data() + (static_cast<size_t>(y) * canvasW + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

class GpuMasks : public enginetest::OffscreenVideoTest {
protected:

    // Draws `object` into the canvas's target over an opaque background at two pixels a unit,
    // inside a clip, and reads it back; checks that the target, the clip and the content
    // transform are as they were. `built`, when given, receives the composites the draw made.
    Picture drawInto(GlCanvas& canvas, DisplayObject& object, bool onGpu, long long* built = nullptr) {
        Renderer r(canvas.sdl, engine_->assets());
        r.allowMasksOnGpu(onGpu);
        EXPECT_EQ(r.composesMasksOnGpu(), onGpu);
        SDL_SetRenderTarget(canvas.sdl, canvas.target);
        const Matrix toPixels = Matrix::scale(2, 2);
        r.setContentToPixels(toPixels);
        r.clear({0.2, 0.4, 0.6, 1});
        const SDL_Rect clip{4, 4, canvasW - 8, canvasH - 8};
        SDL_RenderSetClipRect(canvas.sdl, &clip);
        object.draw(r, Matrix{}, 1);
        EXPECT_EQ(SDL_GetRenderTarget(canvas.sdl), canvas.target);
        SDL_Rect after{};
        SDL_RenderGetClipRect(canvas.sdl, &after);
        EXPECT_TRUE(SDL_RenderIsClipEnabled(canvas.sdl) && after.x == clip.x && after.w == clip.w && after.h == clip.h);
        EXPECT_EQ(r.contentToPixels().a, toPixels.a);
        EXPECT_EQ(r.contentToPixels().tx, toPixels.tx);
        Picture p;
        p.rgba.resize(static_cast<size_t>(canvasW) * canvasH * 4);
        EXPECT_EQ(SDL_RenderReadPixels(canvas.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), canvasW * 4), 0);
        SDL_RenderSetClipRect(canvas.sdl, nullptr);
        SDL_SetRenderTarget(canvas.sdl, nullptr);
        if (built) *built = r.compositesBuilt();
        return p;
    }

    // Draws `object` with `r` into the canvas's target at two pixels a unit over an opaque
    // background and reads it back.
    Picture drawWith(GlCanvas& canvas, Renderer& r, DisplayObject& object) {
        SDL_SetRenderTarget(canvas.sdl, canvas.target);
        r.setContentToPixels(Matrix::scale(2, 2));
        r.clear({0.2, 0.4, 0.6, 1});
        object.draw(r, Matrix{}, 1);
        Picture p;
        p.rgba.resize(static_cast<size_t>(canvasW) * canvasH * 4);
        EXPECT_EQ(SDL_RenderReadPixels(canvas.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), canvasW * 4), 0);
        SDL_SetRenderTarget(canvas.sdl, nullptr);
        return p;
    }

    // A 60 x 40 picture: colour ramps, with a transparent band and a half-transparent one.
    std::string rampPicture() {
        return writePng("ramp.png", 60, 40, [](int x, int y) {
            const int a = x >= 54 ? 0 : (y > 30 ? 128 : 255);
            return Rgba{x * 4, 255 - y * 6, (x * y) % 256, a};
        });
    }

    // A 30 x 20 mask, white but for a soft left edge: where it lies, and just beyond its box, its
    // coverage decides what shows.
    static std::shared_ptr<Mask> softEdgedMask(double centreX, double scale, double rotation = 0) {
        std::vector<std::uint8_t> grey(30 * 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) grey[static_cast<size_t>(y * 30 + x)] = static_cast<std::uint8_t>(std::min(255, x * 24));
        auto mask = Mask::fromPixels(30, 20, grey);
        mask->maskX = centreX;
        mask->maskScaleX = mask->maskScaleY = scale;
        mask->maskRotation = rotation;
        return mask;
    }

    // A 30 x 20 mask, white in the box [4, 26) x [3, 17) and black around it, centred `centreX`
    // units right of its object's centre.
    static std::shared_ptr<Mask> windowMask(double centreX, double rotation = 0) {
        std::vector<std::uint8_t> grey(30 * 20, 0);
        for (int y = 3; y < 17; ++y)
            for (int x = 4; x < 26; ++x) grey[static_cast<size_t>(y * 30 + x)] = 255;
        auto mask = Mask::fromPixels(30, 20, grey);
        mask->maskX = centreX;
        mask->maskRotation = rotation;
        return mask;
    }

    // The ramp picture in a group that the soft-edged mask cuts.
    struct MaskedHolder {
        std::shared_ptr<Group> holder;
        std::shared_ptr<Image> image;
    };
    MaskedHolder maskedRamp() {
        MaskedHolder m{std::make_shared<Group>(), nullptr};
        m.image = newImage(*m.holder, rampPicture(), 40, 30);
        m.holder->setMask(softEdgedMask(14, 1.5));
        return m;
    }

};

}  // namespace

TEST_F(GpuMasks, ASoftMaskComposedOnTheGpuMatchesTheCpuComposite) {
    auto& e = start();
    EXPECT_FALSE(e.backend().renderer()->composesMasksOnGpu()) << "the headless screen is SDL's software renderer";
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    const auto file = rampPicture();

    // Content lands on whole pixels of its composite, as both ways sample it alike only there.
    struct Case {
        const char* name;
        double maskX, maskScale, maskRotation;
        bool inMaskedGroup;
        int cutX, cutY;  // a pixel of the opaque picture that the mask cuts away
    };
    const std::vector<Case> cases = {
        {"the mask's box cuts the picture", 14, 1.5, 0, false, 30, 60},
        {"a turned mask: its box's corners lie beyond it", 4, 2.4, 30, false, 22, 22},
        {"inside a masked group", 14, 1.5, 0, true, 30, 60},
    };
    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        for (const auto& c : cases) {
            auto holder = std::make_shared<Group>();
            auto image = newImage(*holder, file, 40, 30);
            image->alpha = 0.7;
            image->setMask(softEdgedMask(c.maskX, c.maskScale, c.maskRotation));
            if (c.inMaskedGroup) {
                std::vector<std::uint8_t> grey(60 * 60);
                for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<std::uint8_t>(120 + 2 * (i % 60));
                auto outer = Mask::fromPixels(60, 60, grey);
                outer->maskX = 40, outer->maskY = 30;
                holder->setMask(outer);
            }
            const Picture cpu = drawInto(canvas, *holder, false);
            const Picture gpu = drawInto(canvas, *holder, true);

            const std::string where = std::string(driver) + ", " + c.name;
            int worst = 0, worstX = 0, worstY = 0, shown = 0;
            for (int y = 0; y < canvasH; ++y)
                for (int x = 0; x < canvasW; ++x) {
                    const Rgba a = cpu.at(x, y), b = gpu.at(x, y);
                    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
                    if (d > worst) worst = d, worstX = x, worstY = y;
                    shown += std::abs(a.r - 51) > 1 || std::abs(a.g - 102) > 1 || std::abs(a.b - 153) > 1;
                }
            EXPECT_LE(worst, 3) << where << ": worst at " << worstX << "," << worstY;
            EXPECT_GT(shown, 500) << where << ": the masked picture shows";
            EXPECT_EQ(cpu.at(c.cutX, c.cutY).r, 51) << where << ": the CPU composite keeps what the mask cuts";
            EXPECT_EQ(gpu.at(c.cutX, c.cutY).r, 51) << where << ": the GPU composite keeps what the mask cuts";
        }
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}

// A bar fills by sliding a window over its picture: on the GPU that is a clip, with no composite
// in any frame of the slide, and it shows what the composite shows but for the window's edges,
// which the clip draws sharp. A turned window and a fading group still need their composite.
TEST_F(GpuMasks, AWindowLyingSquareOnThePixelsClipsInsteadOfComposing) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    const auto file = rampPicture();
    struct Case {
        const char* name;
        double rotation, alpha;
        bool onGroup, clips;
    };
    const std::vector<Case> cases = {
        {"a window on a picture", 0, 1, false, true},
        {"a window on a fading picture", 0, 0.6, false, true},
        {"a window on a group", 0, 1, true, true},
        {"a window on a fading group", 0, 0.6, true, false},
        {"a turned window", 30, 1, false, false},
    };
    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        for (const auto& c : cases)
            for (double maskX : {-20.0, -7.0, 0.0, 9.0, 60.0}) {  // 60: the window lies beyond the picture
                auto holder = std::make_shared<Group>();
                auto image = newImage(*holder, file, 40, 30);
                if (c.onGroup) newImage(*holder, file, 46, 34);
                DisplayObject& masked = c.onGroup ? static_cast<DisplayObject&>(*holder) : *image;
                masked.alpha = c.alpha;
                masked.setMask(windowMask(maskX, c.rotation));
                if (c.onGroup) masked.mask()->maskX += 40, masked.mask()->maskY = 30;  // a group's mask sits on its origin
                long long builtOnCpu = 0, builtOnGpu = 0;
                const Picture cpu = drawInto(canvas, *holder, false, &builtOnCpu);
                const Picture gpu = drawInto(canvas, *holder, true, &builtOnGpu);

                const std::string where = std::string(driver) + ", " + c.name + ", mask at " + std::to_string(maskX);
                if (c.clips) {
                    EXPECT_EQ(builtOnGpu, 0) << where;
                } else if (maskX != 60) {
                    EXPECT_GT(builtOnGpu, 0) << where;
                }
                // The window's edges in pixels, two a unit (the object's centre is 40, 30).
                const double left = 2 * (40 + maskX - 15 + 4), right = 2 * (40 + maskX - 15 + 26);
                const double top = 2 * (30 - 10 + 3), bottom = 2 * (30 - 10 + 17);
                auto onEdge = [&](int x, int y) {
                    return std::abs(x + 0.5 - left) < 1.5 || std::abs(x + 0.5 - right) < 1.5 || std::abs(y + 0.5 - top) < 1.5 ||
                           std::abs(y + 0.5 - bottom) < 1.5;
                };
                int worst = 0, worstX = 0, worstY = 0, shown = 0;
                for (int y = 0; y < canvasH; ++y)
                    for (int x = 0; x < canvasW; ++x) {
                        const Rgba a = cpu.at(x, y), b = gpu.at(x, y);
                        shown += std::abs(b.r - 51) > 1 || std::abs(b.g - 102) > 1 || std::abs(b.b - 153) > 1;
                        // A turned sharp edge falls on other pixels in the two composites.
                        if (c.rotation != 0 || (c.clips && onEdge(x, y))) continue;
                        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                        if (d > worst) worst = d, worstX = x, worstY = y;
                    }
                EXPECT_LE(worst, 3) << where << ": worst at " << worstX << "," << worstY;
                if (maskX == 60) EXPECT_EQ(shown, 0) << where;
                else EXPECT_GT(shown, 300) << where;
            }
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
std::size_t heapInUse() {
    const auto m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// SDL's GL renderers keep a framebuffer for each size of target they drew into; a composite's
// texture left attached to one outlived its SDL_DestroyTexture, so a bar filling through its
// mask (a composite of a new width each frame) held one dead texture per width for good.
TEST_F(GpuMasks, CompositesOfManySizesGiveTheirMemoryBackOnceLetGo) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    auto [holder, image] = maskedRamp();
    holder->xScale = holder->yScale = 3;  // held, 60 of them came to about 1.2 MB
    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        Renderer r(canvas.sdl, engine_->assets());
        drawWith(canvas, r, *holder);
        r.dropAll();
        drawWith(canvas, r, *holder);
        r.dropAll();
        const std::size_t settled = heapInUse();
        constexpr int widths = 60;
        for (int i = 1; i <= widths; ++i) {
            holder->mask()->maskX = 14 + i * 0.5;  // a few pixels wider each time
            drawWith(canvas, r, *holder);
            r.endFrame();
        }
        EXPECT_EQ(r.compositesBuilt(), widths + 2) << driver;
        r.dropAll();
        EXPECT_LT(heapInUse(), settled + (256u << 10)) << driver << ": the composites' textures are still held";
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}
#endif

// A composite made ahead (the share picture's, while its panel is a tap away) is the one the draw
// then uses, it looks as one made in that draw, and one freed after its draw is made again.
TEST_F(GpuMasks, ACompositeMadeAheadIsTheOneDrawnAndLooksAsOneMadeInTheDraw) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    const auto [holder, image] = maskedRamp();

    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        for (bool onGpu : {true, false}) {
            SCOPED_TRACE(std::string(driver) + (onGpu ? ", on the GPU" : ", on the CPU"));
            Renderer fresh(canvas.sdl, engine_->assets());
            fresh.allowMasksOnGpu(onGpu);
            const Picture madeInTheDraw = drawWith(canvas, fresh, *holder);
            EXPECT_EQ(fresh.compositesBuilt(), 1);

            Renderer ahead(canvas.sdl, engine_->assets());
            ahead.allowMasksOnGpu(onGpu);
            ahead.setContentToPixels(Matrix::scale(2, 2));
            EXPECT_FALSE(ahead.composeAhead(*image, Matrix{})) << "no mask, no composite";
            EXPECT_TRUE(ahead.composeAhead(*holder, Matrix{}));
            EXPECT_FALSE(ahead.composeAhead(*holder, Matrix{})) << "made once";
            const Picture drawn = drawWith(canvas, ahead, *holder);
            EXPECT_EQ(ahead.compositesBuilt(), 1) << "the draw made its own composite";
            EXPECT_EQ(drawn.rgba, madeInTheDraw.rgba);

            ahead.dropCompositeMadeAhead(*holder, Matrix{});
            drawWith(canvas, ahead, *holder);
            EXPECT_EQ(ahead.compositesBuilt(), 2) << "the composite made ahead was not freed";
            ahead.dropCompositeMadeAhead(*holder, Matrix{});
            drawWith(canvas, ahead, *holder);
            EXPECT_EQ(ahead.compositesBuilt(), 2) << "one made in a draw is kept";
        }
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}

// A composite's target made a step ahead is the one the composite is drawn into (no second
// one, none kept after it), and the composite looks as one drawn into a fresh target.
TEST_F(GpuMasks, ACompositeDrawnIntoItsTargetMadeAheadLooksAsOneMadeFresh) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    const auto [holder, image] = maskedRamp();

    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        SCOPED_TRACE(driver);
        Renderer fresh(canvas.sdl, engine_->assets());
        const Picture madeFresh = drawWith(canvas, fresh, *holder);

        Renderer ahead(canvas.sdl, engine_->assets());
        ahead.setContentToPixels(Matrix::scale(2, 2));
        EXPECT_FALSE(ahead.makeCompositeTargetAhead(*image, Matrix{})) << "no mask, no target";
        ASSERT_TRUE(ahead.makeCompositeTargetAhead(*holder, Matrix{}));
        EXPECT_FALSE(ahead.makeCompositeTargetAhead(*holder, Matrix{})) << "made once";
        EXPECT_TRUE(ahead.holdsCompositeTargetAhead());
        ASSERT_TRUE(ahead.composeAhead(*holder, Matrix{}));
        EXPECT_FALSE(ahead.holdsCompositeTargetAhead()) << "the composite did not take it";
        EXPECT_FALSE(ahead.makeCompositeTargetAhead(*holder, Matrix{})) << "its composite is there";
        EXPECT_EQ(drawWith(canvas, ahead, *holder).rgba, madeFresh.rgba);

        Renderer unused(canvas.sdl, engine_->assets());
        ASSERT_TRUE(unused.makeCompositeTargetAhead(*holder, Matrix{}));
        unused.dropUndrawn();
        EXPECT_FALSE(unused.holdsCompositeTargetAhead()) << "a scene change's end keeps an unused target";
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}

// A saved masked group reads its pixels from the composite made ahead: laid over white they are
// the pixels of that composite drawn over white.
TEST_F(GpuMasks, ACompositeTakenForASaveIsThePictureDrawnOverWhite) {
    start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    const auto [holder, image] = maskedRamp();
    image->alpha = 0.7;  // half-covered pixels everywhere: premultiplied colours differ from straight ones

    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        SCOPED_TRACE(driver);
        Renderer r(canvas.sdl, engine_->assets());
        r.setContentToPixels(Matrix::scale(2, 2));
        Renderer::TakenComposite none;
        EXPECT_FALSE(r.takeCompositeMadeAhead(*holder, Matrix{}, none)) << "nothing made ahead";
        ASSERT_TRUE(r.composeAhead(*holder, Matrix{}));
        Renderer::TakenComposite taken;
        ASSERT_TRUE(r.takeCompositeMadeAhead(*holder, Matrix{}, taken));
        EXPECT_FALSE(r.takeCompositeMadeAhead(*holder, Matrix{}, none)) << "taken once";
        ASSERT_EQ(taken.scale, 2);
        const int left = static_cast<int>(taken.local.xMin * 2), top = static_cast<int>(taken.local.yMin * 2);
        ASSERT_EQ(left, taken.local.xMin * 2) << "the composite lies on whole pixels of the canvas";
        ASSERT_EQ(top, taken.local.yMin * 2);

        eng::CapturePixels read = eng::CapturePixels::make(taken.pw, taken.ph, SDL_PIXELFORMAT_RGBA32);
        read.premultiplied = true;
        SDL_SetRenderTarget(canvas.sdl, taken.tex);
        ASSERT_EQ(SDL_RenderReadPixels(canvas.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, read.bytes.get(), read.pitch), 0);
        SDL_SetRenderTarget(canvas.sdl, nullptr);
        SDL_DestroyTexture(taken.tex);
        eng::packForJpeg(read);

        SDL_SetRenderTarget(canvas.sdl, canvas.target);
        r.clear({1, 1, 1, 1});
        holder->draw(r, Matrix{}, 1);
        Picture drawn;
        drawn.rgba.resize(static_cast<size_t>(canvasW) * canvasH * 4);
        ASSERT_EQ(SDL_RenderReadPixels(canvas.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, drawn.rgba.data(), canvasW * 4), 0);
        SDL_SetRenderTarget(canvas.sdl, nullptr);
        EXPECT_EQ(r.compositesBuilt(), 2) << "the draw made a composite of its own";

        int differing = 0, tinted = 0;
        for (int y = 0; y < taken.ph; ++y)
            for (int x = 0; x < taken.pw; ++x) {
                const std::uint8_t* got = read.bytes.get() + static_cast<size_t>(y) * read.pitch + x * 3;
                const Rgba want = drawn.at(left + x, top + y);
                differing += got[0] != want.r || got[1] != want.g || got[2] != want.b;
                tinted += want.r < 250 || want.g < 250 || want.b < 250;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(tinted, 500) << "the picture shows";
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}
