// Masked drawing. The object is drawn without its mask in its own local space, the mask multiplies
// it, and the result is kept as a texture until the content, the mask or the resolution changes
// (objects that look alike share it), so moving a masked object costs no rebuild. A renderer that
// can does this on the GPU (mask_gpu.cpp); otherwise the object is drawn into an offscreen surface
// and masked there on the CPU, with the same coverage, so a window and a headless screenshot show
// the same pixels.
#include <algorithm>
#include <cmath>
#include <utility>

#include <SDL.h>

#include "display/signature.hpp"
#include "eng/assets.hpp"
#include "render/composite.hpp"
#include "eng/render.hpp"

namespace eng {

namespace {
constexpr int maxCompositeSide = 2048;

Bounds intersect(const Bounds& a, const Bounds& b) {
    return Bounds{std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
}

Bounds boxThrough(const Matrix& m, double w, double h) {
    Bounds b{1e300, 1e300, -1e300, -1e300};
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        double x, y;
        m.apply(cx, cy, x, y);
        b.xMin = std::min(b.xMin, x), b.xMax = std::max(b.xMax, x);
        b.yMin = std::min(b.yMin, y), b.yMax = std::max(b.yMax, y);
    }
    return b;
}

// Colours after SDL's blending onto transparent pixels are premultiplied; multiplying by the mask
// keeps them so, and dividing by alpha at the end gives the straight colours SDL draws with.
void applyMask(SDL_Surface* s, const DisplayObject& obj, const Bounds& local, double scale) {
    Matrix toMask = obj.maskToLocal().inverse();
    const Mask& mask = *obj.mask();
    SDL_LockSurface(s);
    for (int j = 0; j < s->h; ++j) {
        auto* row = static_cast<Uint8*>(s->pixels) + j * s->pitch;
        for (int i = 0; i < s->w; ++i) {
            Uint8* p = row + i * 4;
            if (p[3] == 0) continue;
            double mx, my;
            toMask.apply(local.xMin + (i + 0.5) / scale, local.yMin + (j + 0.5) / scale, mx, my);
            double k = mask.coverageAt(mx, my);
            double a = p[3] * k;
            if (a < 0.5) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            double unpremultiply = 255.0 / p[3];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<Uint8>(std::min(255.0, p[c] * unpremultiply + 0.5));
            p[3] = static_cast<Uint8>(a + 0.5);
        }
    }
    SDL_UnlockSurface(s);
}
}  // namespace

SDL_Texture* Renderer::buildComposite(DisplayObject& obj, double scale, Bounds local, int pw, int ph) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(s);
    if (soft) {
        SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
        {
            Renderer sub(soft, assets_);
            sub.setContentToPixels(Matrix::scale(scale, scale) * Matrix::translate(-local.xMin, -local.yMin));
            obj.drawContent(sub, Matrix{}, 1.0);
        }
        SDL_RenderFlush(soft);
        SDL_DestroyRenderer(soft);
    }
    applyMask(s, obj, local, scale);
    SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void Renderer::drawMasked(DisplayObject& obj, const Matrix& m, double alpha) {
    const Mask* mask = obj.mask();
    if (!mask || mask->width() <= 0 || mask->height() <= 0) return;  // an empty mask cuts everything
    if (drawMaskAsTint(obj, m, alpha)) return;
    bool any = false;
    Bounds content = obj.boundsThrough(Matrix{}, any);
    if (!any) return;
    Bounds maskBox = boxThrough(obj.maskToLocal(), mask->width(), mask->height());
    Bounds local = intersect(content, maskBox);
    if (local.xMax <= local.xMin || local.yMax <= local.yMin) return;

    double scale = pixelScale() * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    scale = std::round(scale * 8) / 8;
    double w = local.xMax - local.xMin, h = local.yMax - local.yMin;
    scale = std::min({scale, maxCompositeSide / w, maxCompositeSide / h});
    if (scale <= 0) return;
    int pw = std::max(1, static_cast<int>(std::ceil(w * scale)));
    int ph = std::max(1, static_cast<int>(std::ceil(h * scale)));

    // Shared by every object that looks the same (a block kind's image under its mask), and per
    // half octave of scale: an object that shrinks (a knocked block flying off) draws the
    // composite it has, scaled down, and a new one is made only once it is a whole step smaller.
    const int step = static_cast<int>(std::floor(std::log2(scale) * 2));
    std::size_t sig = Signature{}.add(obj.contentSignature()).add(mask->placementSignature()).add(step)
                          .add(local.xMin).add(local.yMin).add(local.xMax).add(local.yMax).value();
    auto& slot = composites_[sig];
    if (!slot) slot = std::make_unique<Composite>();
    if (!slot->tex || slot->scale < scale) {
        if (slot->tex) SDL_DestroyTexture(slot->tex);
        slot->tex = composesMasksOnGpu() ? buildCompositeOnGpu(obj, scale, local, pw, ph) : nullptr;
        slot->premultiplied = slot->tex != nullptr;
        if (!slot->tex) slot->tex = buildComposite(obj, scale, local, pw, ph);
        slot->scale = scale;
        slot->pw = pw, slot->ph = ph;
        slot->local = local;
        ++compositesBuilt_;
    }
    slot->lastDrawn = drawnFrames_;
    // Premultiplied colours fade with the object's alpha as its alpha does.
    const Color fade = slot->premultiplied ? Color{alpha, alpha, alpha, 1} : Color{};
    drawTexture(slot->tex, nullptr, local.xMin, local.yMin, slot->pw / slot->scale, slot->ph / slot->scale, m, alpha, fade);
}

void Renderer::endFrame() {
    ++drawnFrames_;
    dropUploadedAheadAfter(keepUndrawnAheadMs);
    std::erase_if(composites_, [this](const auto& kv) { return drawnFrames_ - kv.second->lastDrawn > 120; });
    for (auto* masks : {&maskTextures_, &coverageTextures_})
        std::erase_if(*masks, [this](const auto& kv) {
            if (drawnFrames_ - kv.second.lastDrawn <= 120 && !kv.second.pixels.expired()) return false;
            if (kv.second.tex) SDL_DestroyTexture(kv.second.tex);
            return true;
        });
    std::erase_if(owned_, [this](const auto& kv) {
        if (drawnFrames_ - kv.second.lastDrawn <= 120) return false;
        if (kv.second.tex) SDL_DestroyTexture(kv.second.tex);
        return true;
    });
}

}  // namespace eng
