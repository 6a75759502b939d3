// A plain filled rectangle under a mask that lies inside it (a veil with holes) looks like the
// mask itself in the fill's colour: the mask's grey goes up once as a white texture with that
// grey as alpha, and every frame draws it tinted where the mask lies. No pass over the screen's
// pixels on the CPU, which a full-screen veil would cost in the frame its holes change.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "eng/display.hpp"
#include "eng/render.hpp"

namespace eng {

namespace {
constexpr int uploadRows = 64;  // rows converted and uploaded at a time

// The smallest box holding every pixel of the mask that cuts anything, grown by a pixel so that
// smooth sampling at its edge still reads white; empty when the mask cuts nothing.
PixelRect cutBox(const MaskPixels& px) {
    int x0 = px.width, x1 = -1, y0 = px.height, y1 = -1;
    for (int y = 0; y < px.height; ++y) {
        const std::uint8_t* row = px.grey.data() + static_cast<size_t>(y) * px.width;
        const std::uint8_t* end = row + px.width;
        const std::uint8_t* first = std::find_if(row, end, [](std::uint8_t g) { return g != 255; });
        if (first == end) continue;
        const std::uint8_t* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                                [](std::uint8_t g) { return g != 255; })
                                       .base();
        x0 = std::min(x0, static_cast<int>(first - row));
        x1 = std::max(x1, static_cast<int>(last - row) - 1);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return {};
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(px.width - 1, x1 + 1), y1 = std::min(px.height - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
}  // namespace

// A veil is white but for its holes: only the box around the holes goes up as a texture.
SDL_Texture* Renderer::maskTexture(const Mask& mask, PixelRect& box) {
    const MaskPixels& px = mask.pixels();
    auto it = maskTextures_.find(&px);
    if (it != maskTextures_.end() && !it->second.pixels.expired()) {
        it->second.lastDrawn = drawnFrames_;
        box = it->second.cutBox;
        return it->second.tex;
    }
    if (it != maskTextures_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        maskTextures_.erase(it);
    }
    box = cutBox(px);
    SDL_Texture* tex = nullptr;
    if (box.w > 0) tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        std::vector<Uint8> band(static_cast<size_t>(box.w) * uploadRows * 4, 255);
        for (int y0 = 0; y0 < box.h; y0 += uploadRows) {
            const int rows = std::min(uploadRows, box.h - y0);
            for (int r = 0; r < rows; ++r) {
                const std::uint8_t* grey = px.grey.data() + static_cast<size_t>(box.y + y0 + r) * px.width + box.x;
                Uint8* out = band.data() + static_cast<size_t>(r) * box.w * 4;
                for (int i = 0; i < box.w; ++i) out[i * 4 + 3] = grey[i];
            }
            SDL_Rect r{0, y0, box.w, rows};
            SDL_UpdateTexture(tex, &r, band.data(), box.w * 4);
        }
    }
    MaskTexture entry;
    entry.pixels = mask.sharedPixels();
    entry.tex = tex;
    entry.cutBox = box;
    entry.lastDrawn = drawnFrames_;
    maskTextures_[&px] = entry;
    return tex;
}

bool Renderer::drawMaskAsTint(DisplayObject& obj, const Matrix& m, double alpha) {
    auto* rect = dynamic_cast<Rect*>(&obj);
    if (!rect || (rect->strokeWidth > 0 && rect->stroke.a > 0)) return false;
    const Mask& mask = *obj.mask();
    // Only where the mask's whole box lies inside the rectangle: there the rectangle cuts nothing.
    const Matrix toLocal = obj.maskToLocal();
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {1.0 * mask.width(), 0.0}, {0.0, 1.0 * mask.height()},
                          {1.0 * mask.width(), 1.0 * mask.height()}}) {
        double x, y;
        toLocal.apply(cx, cy, x, y);
        if (x < 0 || y < 0 || x > rect->width() || y > rect->height()) return false;
    }
    if (rect->fill.a <= 0) return true;
    PixelRect box;
    SDL_Texture* tex = maskTexture(mask, box);
    const Matrix onMask = m * toLocal;
    const int w = mask.width(), h = mask.height();
    if (!tex) {
        if (box.w > 0 || w <= 0 || h <= 0) return false;
        fillRect(0, 0, w, h, onMask, rect->fill, alpha);  // a mask that cuts nothing
        return true;
    }
    // Around the box the mask is white: plain fills there, edge to edge with the box.
    fillRect(0, 0, w, box.y, onMask, rect->fill, alpha);
    fillRect(0, box.y + box.h, w, h - box.y - box.h, onMask, rect->fill, alpha);
    fillRect(0, box.y, box.x, box.h, onMask, rect->fill, alpha);
    fillRect(box.x + box.w, box.y, w - box.x - box.w, box.h, onMask, rect->fill, alpha);
    // Bilinear like the composite's sampling, except at one mask pixel per screen pixel (a veil
    // made at the screen's size), where nearest gives the same and spares the GL a second shader.
    const Matrix p = toPixels_ * onMask;
    const bool oneToOne = std::abs(p.a - 1) < 1e-3 && std::abs(p.d - 1) < 1e-3 && std::abs(p.b) < 1e-3 && std::abs(p.c) < 1e-3;
    SDL_SetTextureScaleMode(tex, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    drawTexture(tex, nullptr, box.x, box.y, box.w, box.h, onMask, alpha * rect->fill.a, rect->fill);
    return true;
}

}  // namespace eng
