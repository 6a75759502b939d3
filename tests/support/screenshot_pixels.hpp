#pragma once
// Pixel-level checks on what the headless engine drew: small PNG fixtures written on the spot, and
// single pixels read back from a screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "eng/engine.hpp"

namespace testsupport {

/// Writes a w x h RGBA PNG to `file`, every pixel from colourAt(x, y) (anything with r, g, b, a).
template <class F>
void writePng(const std::filesystem::path& file, int w, int h, F colourAt) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto c = colourAt(x, y);
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = Uint8(c.r), p[1] = Uint8(c.g), p[2] = Uint8(c.b), p[3] = Uint8(c.a);
        }
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
}

/// Takes a screenshot into `file` (expecting it to succeed) and returns its pixel at (px, py).
inline SDL_Color screenshotPixel(eng::Engine& engine, const std::filesystem::path& file, int px, int py) {
    EXPECT_TRUE(engine.screenshot(file));
    SDL_Surface* raw = IMG_Load(file.c_str());
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<Uint8*>(s->pixels) + py * s->pitch + px * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(s);
    SDL_FreeSurface(raw);
    return c;
}

}  // namespace testsupport
