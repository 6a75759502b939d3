// Masked composites drawn by the screen's own renderer: the content goes into a cleared target
// texture with the textures the renderer already holds, and the mask's coverage then multiplies
// that target. No pass over the pixels on the CPU, which at a phone's resolution took tens of
// milliseconds for a large picture. Renderers that cannot draw into textures with custom blend
// modes (SDL's software renderer) keep the CPU composite.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "eng/display.hpp"
#include "eng/render.hpp"
#include "render/blends.hpp"
#include "render/render_target.hpp"
#include "render/target_scope.hpp"

namespace eng {

namespace {
constexpr int uploadRows = 64;  // rows converted and uploaded at a time

using blends::multiplyByCoverage;
using blends::premultipliedOver;

// Makes `target` the one drawn into (inside the caller's TargetScope), cleared to transparent;
// frees it where the renderer refuses it.
bool drawIntoCleared(SDL_Renderer* sdl, SDL_Texture* target) {
    if (setRenderTarget(sdl, target) != 0) {
        SDL_DestroyTexture(target);
        return false;
    }
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    return true;
}
}  // namespace

bool Renderer::composesMasksOnGpu() {
    if (!gpuMasksAllowed_) return false;
    if (gpuMasks_ < 0) {
        gpuMasks_ = 0;
        if (SDL_RenderTargetSupported(sdl_) == SDL_TRUE) {
            if (SDL_Texture* probe = newCompositeTarget(sdl_, 1, 1)) {
                gpuMasks_ = SDL_SetTextureBlendMode(probe, multiplyByCoverage()) == 0 &&
                            SDL_SetTextureBlendMode(probe, premultipliedOver()) == 0;
                SDL_DestroyTexture(probe);
            }
        }
        if (!gpuMasks_) SDL_ClearError();
    }
    return gpuMasks_ == 1;
}

// The mask's grey as the alpha of a white texture, with a transparent border a texel wide: smooth
// sampling then gives the same coverage as Mask::coverageAt, which reads 0 beyond the image.
SDL_Texture* Renderer::coverageTexture(const Mask& mask) {
    const MaskPixels& px = mask.pixels();
    auto it = coverageTextures_.find(&px);
    if (it != coverageTextures_.end() && !it->second.pixels.expired()) {
        it->second.lastDrawn = drawnFrames_;
        return it->second.tex;
    }
    if (it != coverageTextures_.end()) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        coverageTextures_.erase(it);
    }
    const int w = px.width + 2, h = px.height + 2;
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    if (SDL_SetTextureBlendMode(tex, multiplyByCoverage()) != 0) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    std::vector<Uint8> band(static_cast<size_t>(w) * uploadRows * 4);
    for (int y0 = 0; y0 < h; y0 += uploadRows) {
        const int rows = std::min(uploadRows, h - y0);
        std::fill(band.begin(), band.end(), 255);
        for (int r = 0; r < rows; ++r) {
            Uint8* out = band.data() + static_cast<size_t>(r) * w * 4;
            const int my = y0 + r - 1;
            for (int i = 0; i < w; ++i) {
                const int mx = i - 1;
                const bool inside = mx >= 0 && my >= 0 && mx < px.width && my < px.height;
                out[i * 4 + 3] = inside ? px.grey[static_cast<size_t>(my) * px.width + mx] : 0;
            }
        }
        SDL_Rect r{0, y0, w, rows};
        SDL_UpdateTexture(tex, &r, band.data(), w * 4);
    }
    MaskTexture entry;
    entry.pixels = mask.sharedPixels();
    entry.tex = tex;
    entry.lastDrawn = drawnFrames_;
    coverageTextures_[&px] = entry;
    return tex;
}

// A 1 x 1 transparent texture: drawn with the multiplying blend it clears what it covers.
SDL_Texture* Renderer::noCoverageTexture() {
    if (noCoverage_) return noCoverage_;
    noCoverage_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!noCoverage_) return nullptr;
    const Uint8 clear[4] = {255, 255, 255, 0};
    SDL_UpdateTexture(noCoverage_, nullptr, clear, 4);
    if (SDL_SetTextureBlendMode(noCoverage_, multiplyByCoverage()) != 0) {
        SDL_DestroyTexture(noCoverage_);
        noCoverage_ = nullptr;
    }
    return noCoverage_;
}

// The target made ahead when it has this size (it is cleared again before the composite is drawn).
SDL_Texture* Renderer::compositeTarget(int pw, int ph) {
    if (targetAhead_.tex && targetAhead_.pw == pw && targetAhead_.ph == ph) return std::exchange(targetAhead_.tex, nullptr);
    return newCompositeTarget(sdl_, pw, ph);
}

void Renderer::dropCompositeTargetAhead() {
    if (targetAhead_.tex) SDL_DestroyTexture(targetAhead_.tex);
    targetAhead_ = {};
}

bool Renderer::makeCompositeTargetAhead(DisplayObject& obj, const Matrix& m) {
    CompositeKey key;
    if (!drawnThroughComposite(obj, m) || !composesMasksOnGpu() || !compositeKey(obj, m, key) ||
        composites_.count(key.signature) > 0)
        return false;
    if (targetAhead_.tex && targetAhead_.pw == key.pw && targetAhead_.ph == key.ph) return false;
    dropCompositeTargetAhead();
    SDL_Texture* target = newCompositeTarget(sdl_, key.pw, key.ph);
    if (!target) return false;
    {
        TargetScope scope(sdl_);
        if (!drawIntoCleared(sdl_, target)) return false;
    }
    SDL_RenderFlush(sdl_);
    targetAhead_ = {target, key.pw, key.ph};
    return true;
}

SDL_Texture* Renderer::buildCompositeOnGpu(DisplayObject& obj, double scale, Bounds local, int pw, int ph) {
    const Mask& mask = *obj.mask();
    SDL_Texture* coverage = coverageTexture(mask);
    SDL_Texture* none = noCoverageTexture();
    if (!coverage || !none) return nullptr;
    SDL_Texture* target = compositeTarget(pw, ph);
    if (!target) return nullptr;
    if (SDL_SetTextureBlendMode(target, premultipliedOver()) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    {
        TargetScope scope(sdl_);
        if (!drawIntoCleared(sdl_, target)) return nullptr;
        const Matrix screen = toPixels_;
        toPixels_ = Matrix::scale(scale, scale) * Matrix::translate(-local.xMin, -local.yMin);
        obj.drawContent(*this, Matrix{}, 1.0);

        const Matrix toLocal = obj.maskToLocal();
        const double mw = mask.width(), mh = mask.height();
        drawTexture(coverage, nullptr, -1, -1, mw + 2, mh + 2, toLocal, 1.0);
        // A turned mask leaves corners of its box uncovered: beyond the mask nothing is kept.
        const double minScale = std::min(std::abs(mask.maskScaleX), std::abs(mask.maskScaleY));
        const double far = 2 + (local.xMax - local.xMin + local.yMax - local.yMin) / std::max(minScale, 1e-9);
        drawTexture(none, nullptr, -1 - far, -1 - far, mw + 2 + 2 * far, far, toLocal, 1.0);
        drawTexture(none, nullptr, -1 - far, mh + 1, mw + 2 + 2 * far, far, toLocal, 1.0);
        drawTexture(none, nullptr, -1 - far, -1, far, mh + 2, toLocal, 1.0);
        drawTexture(none, nullptr, mw + 1, -1, far, mh + 2, toLocal, 1.0);
        toPixels_ = screen;
    }
    return target;
}

}  // namespace eng
