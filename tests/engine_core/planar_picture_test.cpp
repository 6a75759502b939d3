// An opaque picture (a JPEG) goes up to a GL renderer as luma and chroma planes: it must look as
// its RGBA upload does, whether it goes up at once or in bands between frames, and take less.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "eng/assets.hpp"
#include "eng/render.hpp"
#include "fixture.hpp"
#include "gl_canvas.hpp"

using namespace eng;
using enginetest::EngineTest;

namespace {

// Even: two rows and two columns share a colour sample. Taller than SDL's line between SD and HD
// conversions (576 rows), which goes up in pieces shorter than that.
constexpr int pictureW = 40, pictureH = 600;
constexpr int canvasW = pictureW, canvasH = pictureH;
using GlCanvas = enginetest::GlCanvas<canvasW, canvasH>;

class PlanarPictures : public enginetest::OffscreenVideoTest {
protected:

    // Red and green ramping, blue in stripes four rows high, as a JPEG (or an RGB PNG).
    void writeRgb(const std::string& name, int w = pictureW, int h = pictureH) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
                p[0] = static_cast<Uint8>(x * 5);
                p[1] = static_cast<Uint8>(230 - y / 3);
                p[2] = static_cast<Uint8>(40 + x * 2 + (y / 4 % 2) * 40);  // stripes four rows high
            }
        const auto file = dir_ / "assets" / name;
        ASSERT_EQ(file.extension() == ".png" ? IMG_SavePNG(s, file.c_str()) : IMG_SaveJPG(s, file.c_str(), 95), 0);
        SDL_FreeSurface(s);
    }

    // The picture over the whole canvas, read back.
    static std::vector<Uint8> draw(GlCanvas& canvas, Renderer& r, const std::string& path) {
        SDL_SetRenderTarget(canvas.sdl, canvas.target);
        r.setContentToPixels(Matrix{});
        r.clear({0, 0, 0, 1});
        r.drawImage(path, nullptr, pictureW, pictureH, Matrix{}, 1);
        std::vector<Uint8> rgba(static_cast<size_t>(canvasW) * canvasH * 4);
        EXPECT_EQ(SDL_RenderReadPixels(canvas.sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), canvasW * 4), 0);
        SDL_SetRenderTarget(canvas.sdl, nullptr);
        return rgba;
    }

};

}  // namespace

TEST_F(PlanarPictures, AJpegGoesUpAsPlanesAndLooksAsItsRgbaUploadAtOnceOrInBands) {
    auto& e = start();
    if (!videoUp_) GTEST_SKIP() << "SDL's offscreen video driver is not available: " << SDL_GetError();
    writeRgb("sky.jpg");
    const int drivers = GlCanvas::forEachDriver([&](GlCanvas& canvas, const char* driver) {
        const std::string where = driver;

        Renderer rgbaOnly(canvas.sdl, e.assets()), planar(canvas.sdl, e.assets());
        rgbaOnly.allowPlanarPictures(false);
        for (Renderer* r : {&rgbaOnly, &planar}) r->dropPixelsOnUpload(true);  // as the screen's renderer
        const auto asRgba = draw(canvas, rgbaOnly, "sky.jpg");
        const auto asPlanes = draw(canvas, planar, "sky.jpg");
        EXPECT_EQ(rgbaOnly.textureBytes(), static_cast<std::size_t>(pictureW) * pictureH * 4) << where;
        EXPECT_EQ(planar.textureBytes(), static_cast<std::size_t>(pictureW) * pictureH * 3 / 2) << where;

        int worst = 0;
        size_t worstAt = 0;
        double sum = 0;
        for (size_t i = 0; i < asRgba.size(); ++i) {
            const int d = std::abs(asRgba[i] - asPlanes[i]);
            if (d > worst) worst = d, worstAt = i;
            sum += d;
        }
        // What differs is rounding and the colour's half resolution: a wrong matrix or range, or
        // swapped planes, is tens of levels off.
        EXPECT_LE(sum / static_cast<double>(asRgba.size()), 2.5) << where;
        EXPECT_LE(worst, 10) << where << " at " << worstAt / 4 % canvasW << "," << worstAt / 4 / canvasW << " channel " << worstAt % 4;

        // A JPEG of an odd size, and a PNG (crisp art) without alpha, go up as RGBA.
        for (auto [file, w] : {std::pair{"odd.jpg", pictureW - 1}, std::pair{"opaque.png", pictureW}}) {
            writeRgb(file, w, pictureH);
            Renderer other(canvas.sdl, e.assets());
            other.dropPixelsOnUpload(true);
            draw(canvas, other, file);
            EXPECT_EQ(other.textureBytes(), static_cast<std::size_t>(w) * pictureH * 4) << where << ", " << file;
        }

        // Between frames, in bands of an odd number of rows where the budget allows only that.
        e.assets().setDecodeAhead(1, [](const std::string&) { return false; });
        e.assets().decodeAhead("sky.jpg");
        for (int i = 0; i < 500 && e.assets().decodedAheadWaiting() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(e.assets().decodedAheadWaiting(), 1u) << where;
        Renderer inBands(canvas.sdl, e.assets());
        inBands.dropPixelsOnUpload(true);
        int calls = 0;
        while (inBands.uploadAhead(pictureW * 4 * 3) > 0) ++calls;  // two rows a call
        EXPECT_GE(calls, pictureH / 4) << where << ": went up in bands";
        const auto fromBands = draw(canvas, inBands, "sky.jpg");
        EXPECT_EQ(inBands.uploadsOnDraw(), 0) << where;
        EXPECT_TRUE(fromBands == asPlanes) << where << ": bands meet where a whole upload's rows do";
        e.assets().setDecodeAhead(0, {});
    });
    if (drivers == 0) GTEST_SKIP() << "no GL renderer on the offscreen video driver";
}
