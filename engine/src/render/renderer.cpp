#include "eng/render.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include <SDL.h>

#include "eng/assets.hpp"
#include "eng/engine.hpp"
#include "render/composite.hpp"
#include "render/driver_warmup.hpp"

namespace eng {

namespace {
constexpr size_t maxCachedTextures = 512;

Uint8 channel(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// A picture without an alpha channel (a JPEG) covers what lies under it: drawn at full opacity it
// needs no blending, which a software GL driver pays for on every pixel of a background. The mark
// lives in the texture itself, so it goes with it.
char opaqueMark;

void markIfOpaque(SDL_Texture* t, SDL_Surface* p) {
    if (t && !p->format->Amask && !p->format->palette && !SDL_HasColorKey(p)) SDL_SetTextureUserData(t, &opaqueMark);
}

bool isOpaque(SDL_Texture* t) { return SDL_GetTextureUserData(t) == &opaqueMark; }

// A JPEG (decoded to three bytes a pixel, opaque) goes up as a luma plane and two chroma planes
// of a quarter its size, which the driver turns back into colour as it samples: a byte and a
// half a pixel where RGBA takes four. The game's JPEGs are soft backgrounds whose colour changes
// slowly, so halving its resolution shows nowhere; crisp art is PNG and stays RGBA. The matrix is
// JPEG's own full-range one. Even sizes only: the GL samples every plane over the same span, so an
// odd size would shift the colour against the luma.
bool planarFits(const std::string& path, SDL_Surface* p) {
    auto endsWith = [&](const char* ext) {
        const std::size_t n = std::strlen(ext);
        return path.size() >= n && SDL_strcasecmp(path.c_str() + path.size() - n, ext) == 0;
    };
    return (endsWith(".jpg") || endsWith(".jpeg")) && p->format->format == SDL_PIXELFORMAT_RGB24 && p->w % 2 == 0 &&
           p->h % 2 == 0 && !SDL_HasColorKey(p);
}

// An empty texture the picture's rows can be copied into; nullptr for a picture with a palette
// or a colour key (SDL converts those whole) or a size the driver refuses.
SDL_Texture* textureFor(SDL_Renderer* sdl, const std::string& path, SDL_Surface* p, bool planesAllowed) {
    if (p->format->palette || SDL_HasColorKey(p)) return nullptr;
    SDL_Texture* t = nullptr;
    if (planesAllowed && planarFits(path, p)) {
        SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_JPEG);
        t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STATIC, p->w, p->h);
    }
    if (!t) t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p->w, p->h);
    markIfOpaque(t, p);
    return t;
}

bool isPlanar(SDL_Texture* t) {
    Uint32 format = 0;
    return SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr) == 0 && format == SDL_PIXELFORMAT_IYUV;
}

// SDL's GL renderer sets a planar texture's sampling by binding each plane in turn on the active
// unit and skips binding a texture it thinks is bound still: drawn again next, the picture would
// sample its last chroma plane as luma. Binding and unbinding it through SDL makes SDL forget.
void sampleWith(SDL_Texture* t, SDL_ScaleMode mode) {
    SDL_SetTextureScaleMode(t, mode);
    if (isPlanar(t) && SDL_GL_BindTexture(t, nullptr, nullptr) == 0) SDL_GL_UnbindTexture(t);
}

// Rows [first, first + count) of the picture into its texture. Another layout than the texture's
// is converted a piece at a time through one small buffer, so no whole second copy of a big
// picture is ever made. Planes take an even first row (two rows share a chroma row).
void copyRows(SDL_Texture* t, SDL_Surface* p, int first, int count) {
    const auto* src = static_cast<const Uint8*>(p->pixels) + static_cast<std::ptrdiff_t>(first) * p->pitch;
    constexpr int rowsAtOnce = 64;
    if (isPlanar(t)) {
        const int chromaWidth = (p->w + 1) / 2;
        std::vector<Uint8> planes(static_cast<size_t>(p->w) * rowsAtOnce + static_cast<size_t>(chromaWidth) * rowsAtOnce);
        for (int y = 0; y < count; y += rowsAtOnce) {
            const int n = std::min(rowsAtOnce, count - y), chromaRows = (n + 1) / 2;
            Uint8* luma = planes.data();
            Uint8* u = luma + static_cast<size_t>(p->w) * n;
            Uint8* v = u + static_cast<size_t>(chromaWidth) * chromaRows;
            SDL_ConvertPixels(p->w, n, p->format->format, src + static_cast<std::ptrdiff_t>(y) * p->pitch, p->pitch,
                              SDL_PIXELFORMAT_IYUV, luma, p->w);
            SDL_Rect piece{0, first + y, p->w, n};
            SDL_UpdateYUVTexture(t, &piece, luma, p->w, u, chromaWidth, v, chromaWidth);
        }
        return;
    }
    if (p->format->format == SDL_PIXELFORMAT_RGBA32) {
        SDL_Rect band{0, first, p->w, count};
        SDL_UpdateTexture(t, &band, src, p->pitch);
        return;
    }
    std::vector<Uint8> rgba(static_cast<size_t>(p->w) * static_cast<size_t>(std::min(count, rowsAtOnce)) * 4);
    for (int y = 0; y < count; y += rowsAtOnce) {
        const int n = std::min(rowsAtOnce, count - y);
        SDL_ConvertPixels(p->w, n, p->format->format, src + static_cast<std::ptrdiff_t>(y) * p->pitch, p->pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), p->w * 4);
        SDL_Rect piece{0, first + y, p->w, n};
        SDL_UpdateTexture(t, &piece, rgba.data(), p->w * 4);
    }
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl, Assets& assets) : sdl_(sdl), assets_(assets) {}

Renderer::~Renderer() {
    warmUp_.reset();
    dropCompositeTargetAhead();
    composites_.clear();
    if (uploading_) {
        SDL_FreeSurface(uploading_->pixels);
        if (uploading_->tex) SDL_DestroyTexture(uploading_->tex);
    }
    for (auto& [k, p] : images_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, c] : cached_)
        if (c.tex) SDL_DestroyTexture(c.tex);
    for (auto& [k, o] : owned_)
        if (o.tex) SDL_DestroyTexture(o.tex);
    for (auto& [k, t] : maskTextures_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : coverageTextures_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    if (noCoverage_) SDL_DestroyTexture(noCoverage_);
    if (white_) SDL_DestroyTexture(white_);
}

void Renderer::setScreen(const Screen& screen) {
    toPixels_ = Matrix::scale(screen.scale, screen.scale) * Matrix::translate(-screen.originX, -screen.originY);
}

double Renderer::pixelScale() const { return std::sqrt(std::abs(toPixels_.a * toPixels_.d - toPixels_.b * toPixels_.c)); }

void Renderer::clear(Color c) {
    SDL_SetRenderDrawColor(sdl_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderClear(sdl_);
}

SDL_Texture* Renderer::texture(const std::string& path) {
    if (uploading_ && uploading_->path == path) finishUpload();
    auto it = images_.find(path);
    if (it != images_.end()) {
        Picture& p = it->second;
        if (p.undrawn && p.tex && smooth_) sampleWith(p.tex, SDL_ScaleModeLinear);
        p.undrawn = false;
        p.lastDrawn = drawnFrames_;
        return p.tex;
    }
    SDL_Texture* t = nullptr;
    if (dropPixels_ && !assets_.holdsPixels(path)) {
        if (SDL_Surface* raw = assets_.decodeOnce(path)) {
            t = upload(path, raw);
            SDL_FreeSurface(raw);
        }
    } else if (SDL_Surface* s = assets_.surface(path)) {
        t = SDL_CreateTextureFromSurface(sdl_, s);
        markIfOpaque(t, s);
        if (t && dropPixels_) assets_.dropPixels(path);
    }
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (t && smooth_) sampleWith(t, SDL_ScaleModeLinear);
    if (t) ++uploadsOnDraw_;
    images_[path] = Picture{t, drawnFrames_};
    return t;
}

// The driver copies every uploaded byte, which for a background is milliseconds: done between
// frames, a budget at a time, the frames themselves only draw.
std::size_t Renderer::uploadAhead(std::size_t budgetBytes) {
    std::size_t spent = 0;
    std::vector<SDL_Texture*> made;
    while (spent < budgetBytes) {
        if (!uploading_) {
            std::string path;
            SDL_Surface* pixels = nullptr;
            if (!assets_.takeDecodedAhead(path, pixels)) break;
            if (images_.count(path)) {  // drawn meanwhile
                SDL_FreeSurface(pixels);
                continue;
            }
            const std::size_t bytes = static_cast<std::size_t>(pixels->w) * static_cast<std::size_t>(pixels->h) * 4;
            SDL_Texture* t = textureFor(sdl_, path, pixels, planesAllowed());
            if (!t) {  // a palette or colour key (or a refused size): in one piece, as SDL converts it
                t = SDL_CreateTextureFromSurface(sdl_, pixels);
                SDL_FreeSurface(pixels);
                if (t) {  // else the first draw decodes it again and says why
                    keepUploaded(path, t);
                    made.push_back(t);
                }
                spent += bytes;
                continue;
            }
            uploading_ = Upload{path, pixels, t, 0};
        }
        Upload& u = *uploading_;
        const std::size_t rowBytes = static_cast<std::size_t>(u.pixels->w) * 4;
        const std::size_t left = budgetBytes - spent;
        if (left < rowBytes && spent > 0) break;
        int rows = static_cast<int>(std::clamp<std::size_t>(left / rowBytes, 1, static_cast<std::size_t>(u.pixels->h - u.nextRow)));
        if (u.nextRow + rows < u.pixels->h && isPlanar(u.tex)) rows = std::max(2, rows & ~1);  // bands start on even rows
        uploadBand(u, rows);
        spent += rowBytes * static_cast<std::size_t>(rows);
        if (u.nextRow == u.pixels->h) made.push_back(finishUpload());
    }
    warm(made);
    return spent;
}

// A software GL driver compiles its shader variant for a texture's state on the draw that first
// uses it: a dot drawn right after the upload takes that compile out of the frame that shows the
// picture. The next frame clears the whole screen before it draws, so the dot is never seen.
// Both samplings: which one a picture gets is known only when it is drawn.
void Renderer::warm(const std::vector<SDL_Texture*>& textures) {
    if (textures.empty()) return;
    const SDL_FRect dot{0, 0, 1, 1};
    for (SDL_Texture* t : textures) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        // Flushed after each dot: now, not in the next present, and before the sampling changes.
        SDL_RenderCopyF(sdl_, t, nullptr, &dot);
        SDL_RenderFlush(sdl_);
        sampleWith(t, SDL_ScaleModeLinear);
        SDL_RenderCopyF(sdl_, t, nullptr, &dot);
        SDL_RenderFlush(sdl_);
        sampleWith(t, SDL_ScaleModeNearest);
        if (isOpaque(t)) {  // and the unblended draw a background gets
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopyF(sdl_, t, nullptr, &dot);
            SDL_RenderFlush(sdl_);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
}

void Renderer::uploadBand(Upload& u, int rows) {
    copyRows(u.tex, u.pixels, u.nextRow, rows);
    u.nextRow += rows;
}

SDL_Texture* Renderer::finishUpload() {
    Upload u = std::move(*uploading_);
    uploading_.reset();
    if (u.nextRow < u.pixels->h) uploadBand(u, u.pixels->h - u.nextRow);
    SDL_FreeSurface(u.pixels);
    keepUploaded(u.path, u.tex);
    return u.tex;
}

void Renderer::keepUploaded(const std::string& path, SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    images_[path] = Picture{t, drawnFrames_, true, std::chrono::steady_clock::now()};
    mayHoldUndrawn_ = true;
}

void Renderer::dropUploadedAheadAfter(double ms) {
    if (!mayHoldUndrawn_) return;  // most frames: no scan
    mayHoldUndrawn_ = false;
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(images_, [&](const auto& kv) {
        if (!kv.second.undrawn) return false;
        if (std::chrono::duration<double, std::milli>(now - kv.second.uploadedAt).count() <= ms) {
            mayHoldUndrawn_ = true;
            return false;
        }
        SDL_DestroyTexture(kv.second.tex);
        return true;
    });
}

// Straight from the decoder into the texture, converted on the way when it must be.
SDL_Texture* Renderer::upload(const std::string& path, SDL_Surface* raw) {
    SDL_Texture* t = textureFor(sdl_, path, raw, planesAllowed());
    if (!t) return SDL_CreateTextureFromSurface(sdl_, raw);
    copyRows(t, raw, 0, raw->h);
    return t;
}

// Only a renderer that draws them on the GPU: SDL's software one would keep a second, RGB copy.
bool Renderer::planesAllowed() {
    if (planes_ < 0) {
        SDL_RendererInfo info{};
        planes_ = 0;
        if (planesWanted_ && SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED))
            for (Uint32 i = 0; i < info.num_texture_formats; ++i) planes_ |= info.texture_formats[i] == SDL_PIXELFORMAT_IYUV;
    }
    return planes_ == 1;
}

SDL_Texture* Renderer::cachedTexture(const std::string& key, const std::function<SDL_Surface*()>& make) {
    auto it = cached_.find(key);
    if (it != cached_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
        it->second.lastDrawn = drawnFrames_;
        return it->second.tex;
    }
    SDL_Surface* s = make();
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(sdl_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    lru_.push_front(key);
    cached_[key] = Cached{t, lru_.begin(), drawnFrames_};
    while (cached_.size() > maxCachedTextures) {
        auto old = cached_.find(lru_.back());
        if (old->second.tex) SDL_DestroyTexture(old->second.tex);
        cached_.erase(old);
        lru_.pop_back();
    }
    return t;
}

SDL_Texture* Renderer::ownedTexture(unsigned long long owner, std::size_t look, const std::function<SDL_Surface*()>& make) {
    Owned& o = owned_[owner];
    o.lastDrawn = drawnFrames_;
    if (o.tex && o.look == look) return o.tex;
    if (o.tex) SDL_DestroyTexture(o.tex);
    ++ownedMade_;
    SDL_Surface* s = make();
    o.tex = s ? SDL_CreateTextureFromSurface(sdl_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (o.tex) SDL_SetTextureBlendMode(o.tex, SDL_BLENDMODE_BLEND);
    o.look = look;
    return o.tex;
}

SDL_Texture* Renderer::whiteTexture() {
    if (white_) return white_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = SDL_CreateTextureFromSurface(sdl_, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    return white_;
}

void Renderer::drawClipped(SDL_Rect clip, const std::function<void()>& draw) {
    const bool hadClip = SDL_RenderIsClipEnabled(sdl_) == SDL_TRUE;
    SDL_Rect previous{0, 0, 0, 0};
    if (hadClip) {
        SDL_RenderGetClipRect(sdl_, &previous);
        SDL_Rect both;
        if (SDL_IntersectRect(&clip, &previous, &both) != SDL_TRUE) return;
        clip = both;
    }
    if (clip.w <= 0 || clip.h <= 0) return;
    SDL_RenderSetClipRect(sdl_, &clip);
    draw();
    SDL_RenderSetClipRect(sdl_, hadClip ? &previous : nullptr);
}

void Renderer::drawImage(const std::string& path, const PixelRect* src, double w, double h, const Matrix& m,
                         double alpha) {
    if (SDL_Texture* t = texture(path)) drawTexture(t, src, 0, 0, w, h, m, alpha);
}

void Renderer::fillRect(double x, double y, double w, double h, const Matrix& m, Color c, double alpha) {
    drawTexture(whiteTexture(), nullptr, x, y, w, h, m, alpha * c.a, c);
}

// The local box goes through contentToPixels * m. Its linear part is split into a rotation and
// a scale per axis (with a flip for a negative one); a skew left over from a non-uniform parent
// scale under a rotation is dropped, which is close enough for the art of this game.
void Renderer::drawTexture(SDL_Texture* tex, const PixelRect* src, double x, double y, double w, double h,
                           const Matrix& m, double alpha, Color tint) {
    if (!tex || alpha <= 0 || w == 0 || h == 0) return;
    Matrix p = toPixels_ * m * Matrix::translate(x, y);
    double sx = std::hypot(p.a, p.b);
    if (sx == 0) return;
    double angle = std::atan2(p.b, p.a);
    double cs = std::cos(angle), sn = std::sin(angle);
    double sy = -p.c * sn + p.d * cs;
    double cx, cy;
    p.apply(w / 2, h / 2, cx, cy);
    double dw = std::abs(w * sx), dh = std::abs(h * sy);
    if (dw < 1e-6 || dh < 1e-6) return;
    int flip = SDL_FLIP_NONE;
    if (w < 0) flip ^= SDL_FLIP_HORIZONTAL;
    if ((sy < 0) != (h < 0)) flip ^= SDL_FLIP_VERTICAL;
    SDL_FRect dst{static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2), static_cast<float>(dw),
                  static_cast<float>(dh)};
    SDL_Rect srcRect;
    if (src) srcRect = SDL_Rect{src->x, src->y, src->w, src->h};
    SDL_SetTextureColorMod(tex, channel(tint.r), channel(tint.g), channel(tint.b));
    SDL_SetTextureAlphaMod(tex, channel(alpha));
    if (isOpaque(tex)) SDL_SetTextureBlendMode(tex, channel(alpha) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(sdl_, tex, src ? &srcRect : nullptr, &dst, angle * 180 / std::numbers::pi, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::dropUndrawn() {
    dropCompositeTargetAhead();
    dropDrawnBefore(drawnFrames_ - 1);
}

void Renderer::dropAll() {
    dropCompositeTargetAhead();
    if (uploading_) {
        SDL_FreeSurface(uploading_->pixels);
        SDL_DestroyTexture(uploading_->tex);
        uploading_.reset();
    }
    dropDrawnBefore(std::numeric_limits<long long>::max());
}

void Renderer::dropDrawnBefore(long long last) {
    std::erase_if(images_, [&](const auto& kv) {
        if (!kv.second.tex || kv.second.lastDrawn >= last) return false;  // a missing file stays known
        if (kv.second.tex) SDL_DestroyTexture(kv.second.tex);
        return true;
    });
    for (auto it = cached_.begin(); it != cached_.end();) {
        if (it->second.lastDrawn >= last) {
            ++it;
            continue;
        }
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        lru_.erase(it->second.lru);
        it = cached_.erase(it);
    }
    std::erase_if(composites_, [&](const auto& kv) { return kv.second->lastDrawn < last; });
    for (auto* masks : {&maskTextures_, &coverageTextures_})
        std::erase_if(*masks, [&](const auto& kv) {
            if (kv.second.lastDrawn >= last) return false;
            if (kv.second.tex) SDL_DestroyTexture(kv.second.tex);
            return true;
        });
    std::erase_if(owned_, [&](const auto& kv) {
        if (kv.second.lastDrawn >= last) return false;
        if (kv.second.tex) SDL_DestroyTexture(kv.second.tex);
        return true;
    });
}

namespace {
std::size_t bytesOf(SDL_Texture* t) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0) return 0;
    if (format == SDL_PIXELFORMAT_IYUV) return static_cast<std::size_t>(w) * h + 2 * static_cast<std::size_t>((w + 1) / 2) * ((h + 1) / 2);
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * SDL_BYTESPERPIXEL(format);
}
}  // namespace

std::size_t Renderer::textureBytes() const {
    std::size_t n = bytesOf(white_);
    for (const auto& [k, p] : images_) n += bytesOf(p.tex);
    for (const auto& [k, c] : cached_) n += bytesOf(c.tex);
    for (const auto& [k, c] : composites_) n += bytesOf(c->tex);
    for (const auto& [k, o] : owned_) n += bytesOf(o.tex);
    for (const auto& [k, t] : maskTextures_) n += bytesOf(t.tex);
    for (const auto& [k, t] : coverageTextures_) n += bytesOf(t.tex);
    return n;
}

}  // namespace eng
