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
#include "eng/display.hpp"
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

// What the composite drawing obj through m shows is made of; false when there is nothing to show.
bool Renderer::compositeKey(DisplayObject& obj, const Matrix& m, CompositeKey& key) {
    const Mask& mask = *obj.mask();
    bool any = false;
    Bounds content = obj.boundsThrough(Matrix{}, any);
    if (!any) return false;
    Bounds maskBox = boxThrough(obj.maskToLocal(), mask.width(), mask.height());
    key.local = intersect(content, maskBox);
    if (key.local.xMax <= key.local.xMin || key.local.yMax <= key.local.yMin) return false;

    double scale = pixelScale() * std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    scale = std::round(scale * 8) / 8;
    double w = key.local.xMax - key.local.xMin, h = key.local.yMax - key.local.yMin;
    scale = std::min({scale, maxCompositeSide / w, maxCompositeSide / h});
    if (scale <= 0) return false;
    key.scale = scale;
    key.pw = std::max(1, static_cast<int>(std::ceil(w * scale)));
    key.ph = std::max(1, static_cast<int>(std::ceil(h * scale)));

    // Shared by every object that looks the same (a block kind's image under its mask), and per
    // half octave of scale: an object that shrinks (a knocked block flying off) draws the
    // composite it has, scaled down, and a new one is made only once it is a whole step smaller.
    const int step = static_cast<int>(std::floor(std::log2(scale) * 2));
    key.signature = Signature{}.add(obj.contentSignature()).add(mask.placementSignature()).add(step)
                        .add(key.local.xMin).add(key.local.yMin).add(key.local.xMax).add(key.local.yMax).value();
    return true;
}

// The composite drawing obj through m shows, made (or remade larger) if need be and counted as
// drawn now; nullptr when there is nothing to show.
Renderer::Composite* Renderer::compositeFor(DisplayObject& obj, const Matrix& m) {
    CompositeKey key;
    if (!compositeKey(obj, m, key)) return nullptr;
    auto& slot = composites_[key.signature];
    if (!slot) slot = std::make_unique<Composite>();
    if (!slot->tex || slot->scale < key.scale) {
        if (slot->tex) SDL_DestroyTexture(slot->tex);
        dropSupersededComposites(obj, slot.get());
        slot->tex = composesMasksOnGpu() ? buildCompositeOnGpu(obj, key.scale, key.local, key.pw, key.ph) : nullptr;
        slot->premultiplied = slot->tex != nullptr;
        if (!slot->tex) slot->tex = buildComposite(obj, key.scale, key.local, key.pw, key.ph);
        slot->scale = key.scale;
        slot->pw = key.pw, slot->ph = key.ph;
        slot->local = key.local;
        slot->madeAhead = false;
        slot->madeFor = &obj;
        slot->shared = false;
        ++compositesBuilt_;
    } else if (slot->madeFor != &obj) {
        slot->shared = true;
    }
    slot->lastDrawn = drawnFrames_;
    return slot.get();
}

// An object whose look changes every frame (a bar filling as its mask slides) needs a new
// composite each frame; the ones it had go at once instead of after the usual wait, unless
// another object draws them too (a block kind's look, shared by its blocks).
void Renderer::dropSupersededComposites(const DisplayObject& obj, const Composite* kept) {
    std::erase_if(composites_, [&](const auto& kv) {
        const Composite& c = *kv.second;
        return &c != kept && c.madeFor == &obj && !c.shared && !c.madeAhead && c.lastDrawn < drawnFrames_;
    });
}

void Renderer::drawMasked(DisplayObject& obj, const Matrix& m, double alpha) {
    const Mask* mask = obj.mask();
    if (!mask || mask->width() <= 0 || mask->height() <= 0) return;  // an empty mask cuts everything
    if (drawMaskAsTint(obj, m, alpha) || drawMaskAsClip(obj, m, alpha)) return;
    Composite* slot = compositeFor(obj, m);
    if (!slot || !slot->tex) return;
    // Premultiplied colours fade with the object's alpha as its alpha does.
    const Color fade = slot->premultiplied ? Color{alpha, alpha, alpha, 1} : Color{};
    drawTexture(slot->tex, nullptr, slot->local.xMin, slot->local.yMin, slot->pw / slot->scale, slot->ph / slot->scale, m,
                alpha, fade);
}

bool Renderer::drawnThroughComposite(DisplayObject& obj, const Matrix& m) {
    const Mask* mask = obj.mask();
    return mask && !mask->inPicture && mask->width() > 0 && mask->height() > 0 && !dynamic_cast<Rect*>(&obj) &&
           !clipsByMask(obj, m, 1);
}

bool Renderer::composeAhead(DisplayObject& obj, const Matrix& m) {
    if (!drawnThroughComposite(obj, m)) return false;
    const long long before = compositesBuilt_;
    Composite* slot = compositeFor(obj, m);
    if (compositesBuilt_ == before) return false;
    if (slot) slot->madeAhead = true;
    return true;
}

std::size_t Renderer::compositeSignature(DisplayObject& obj, const Matrix& m) {
    CompositeKey key;
    return drawnThroughComposite(obj, m) && compositeKey(obj, m, key) ? key.signature : 0;
}

bool Renderer::takeCompositeMadeAhead(DisplayObject& obj, const Matrix& m, TakenComposite& out) {
    const Mask* mask = obj.mask();
    CompositeKey key;
    if (!mask || mask->width() <= 0 || mask->height() <= 0 || !compositeKey(obj, m, key)) return false;
    auto it = composites_.find(key.signature);
    if (it == composites_.end() || !it->second->madeAhead || !it->second->premultiplied || !it->second->tex) return false;
    Composite& c = *it->second;
    out = TakenComposite{c.tex, c.local, c.scale, c.pw, c.ph};
    c.tex = nullptr;
    composites_.erase(it);
    return true;
}

void Renderer::dropCompositeMadeAhead(DisplayObject& obj, const Matrix& m) {
    const Mask* mask = obj.mask();
    CompositeKey key;
    if (!mask || mask->width() <= 0 || mask->height() <= 0 || !compositeKey(obj, m, key)) return;
    auto it = composites_.find(key.signature);
    if (it != composites_.end() && it->second->madeAhead) composites_.erase(it);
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
