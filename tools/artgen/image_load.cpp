/*
 * Decodes an image with SDL_image and copies it into a new cairo surface. Both sides hold a pixel
 * as one 32-bit ARGB value, so the copy only has to multiply the colours by alpha, which cairo
 * expects and SDL does not do.
 */
#include "image_load.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace artgen {

cairo_surface_t* loadImage(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        std::fprintf(stderr, "artgen: cannot read %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
    cairo_surface_flush(out);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int stride = cairo_image_surface_get_stride(out);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found through each surface's own pitch or stride, since either may pad its
        // rows.
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
        auto* row = reinterpret_cast<std::uint32_t*>(dst + y * stride);
        for (int x = 0; x < argb->w; ++x) {
            const std::uint32_t p = src[x];
            const std::uint32_t a = p >> 24;
            // Adding 127 rounds to nearest: c = 200 at a = 128 gives 25727 / 255 = 100. Opaque
            // pixels keep their value and fully transparent ones become 0.
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // Tells cairo that the pixels were changed behind its back; it pairs with the flush before the
    // copy.
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace artgen
