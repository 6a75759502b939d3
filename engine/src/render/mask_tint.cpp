// A plain filled rectangle under a mask that lies inside it (a veil with holes) looks like the
// mask itself in the fill's colour: the mask's grey goes up once as a white texture with that
// grey as alpha, and every frame draws it tinted where the mask lies. No pass over the screen's
// pixels on the CPU, which a full-screen veil would cost in the frame its holes change.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "eng/display.hpp"
#include "eng/render.hpp"

namespace eng {

namespace {
constexpr int uploadRows = 64;  // rows converted and uploaded at a time
}

SDL_Texture* Renderer::maskTexture(const Mask& mask) {
    const MaskPixels& px = mask.pixels();
    auto it = maskTextures_.find(&px);
    if (it != maskTextures_.end() && !it->second.pixels.expired()) {
        it->second.lastDrawn = drawnFrames_;
        return it->second.tex;
    }
    if (it != maskTextures_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        maskTextures_.erase(it);
    }
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        std::vector<Uint8> band(static_cast<size_t>(px.width) * uploadRows * 4, 255);
        for (int y0 = 0; y0 < px.height; y0 += uploadRows) {
            const int rows = std::min(uploadRows, px.height - y0);
            const std::uint8_t* grey = px.grey.data() + static_cast<size_t>(y0) * px.width;
            for (size_t i = 0; i < static_cast<size_t>(rows) * px.width; ++i) band[i * 4 + 3] = grey[i];
            SDL_Rect r{0, y0, px.width, rows};
            SDL_UpdateTexture(tex, &r, band.data(), px.width * 4);
        }
    }
    maskTextures_[&px] = MaskTexture{mask.sharedPixels(), tex, drawnFrames_};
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
    SDL_Texture* tex = maskTexture(mask);
    if (!tex) return false;
    // Bilinear like the composite's sampling, except at one mask pixel per screen pixel (a veil
    // made at the screen's size), where nearest gives the same and spares the GL a second shader.
    const Matrix p = toPixels_ * m * toLocal;
    const bool oneToOne = std::abs(p.a - 1) < 1e-3 && std::abs(p.d - 1) < 1e-3 && std::abs(p.b) < 1e-3 && std::abs(p.c) < 1e-3;
    SDL_SetTextureScaleMode(tex, oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    drawTexture(tex, nullptr, 0, 0, mask.width(), mask.height(), m * toLocal, alpha * rect->fill.a, rect->fill);
    return true;
}

}  // namespace eng
