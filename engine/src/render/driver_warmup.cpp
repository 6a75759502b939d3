// A GL driver that builds its shaders on the CPU (Mesa's llvmpipe) compiles one for each new
// combination of texture format, sampling, blend and target format the first time it draws it:
// 30-80 ms when it compiles it afresh, about a millisecond when it finds it in its disk cache.
// The stage's first frame is the first to draw masked composites, and four such combinations
// were new in it. Drawn here one or two a frame while the screen before the stage leaves, they
// are ready when it comes. A GPU with real shaders pays a few tiny draws.
//
// Nothing shows: the composite's states are drawn into a private target of a few pixels, and
// the composite onto the screen as a single transparent pixel in a blend that leaves what is
// under a transparent pixel as it was (the next frame clears the screen anyway).
#include "render/driver_warmup.hpp"

#include "eng/render.hpp"

#include <array>
#include <vector>

#include "render/blends.hpp"
#include "render/target_scope.hpp"

namespace eng {

struct WarmState {
    enum class Into { composite, screen } into;
    Uint32 format;
    SDL_ScaleMode sampling;
    SDL_BlendMode blend;  ///< SDL_BLENDMODE_INVALID: the custom blends below, by index
    int custom = -1;
};

namespace {

using Into = WarmState::Into;
constexpr int multiply = 0, premultiplied = 1;

SDL_BlendMode blendOf(const WarmState& s) {
    if (s.custom == multiply) return blends::multiplyByCoverage();
    if (s.custom == premultiplied) return blends::premultipliedOver();
    return s.blend;
}

// What a composite is drawn with: pictures (RGBA) and texts (ARGB, as SDL_ttf makes them) as
// the screen samples them, and the mask's coverage (sampled smoothly) multiplying it; then the
// composite itself drawn on the screen. What else the stage draws, the screen before it drew
// already.
constexpr auto N = SDL_ScaleModeNearest;
constexpr auto L = SDL_ScaleModeLinear;
constexpr auto CUSTOM = SDL_BLENDMODE_INVALID;
const std::array<WarmState, 4> statesToWarm{{
    {Into::composite, SDL_PIXELFORMAT_ABGR8888, N, SDL_BLENDMODE_BLEND},
    {Into::composite, SDL_PIXELFORMAT_ARGB8888, N, SDL_BLENDMODE_BLEND},
    {Into::composite, SDL_PIXELFORMAT_ABGR8888, L, CUSTOM, multiply},
    {Into::screen, SDL_PIXELFORMAT_UNKNOWN, N, CUSTOM, premultiplied},  // the composite itself
}};

// A driver may compile other code for a texture whose sides are powers of two; the game's
// pictures, texts and composites seldom are, so neither are these.
constexpr int side = 6;

// A small texture of transparent black.
SDL_Texture* smallTexture(SDL_Renderer* sdl, Uint32 format) {
    SDL_Texture* t = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, side, side);
    const std::vector<Uint8> clear(side * side * 4, 0);
    if (t) SDL_UpdateTexture(t, nullptr, clear.data(), side * 4);
    return t;
}

}  // namespace

DriverWarmUp::~DriverWarmUp() {
    if (composite_) SDL_DestroyTexture(composite_);
}

std::size_t DriverWarmUp::states() { return statesToWarm.size(); }

bool DriverWarmUp::drawUntil(std::chrono::steady_clock::time_point deadline) {
    do {
        if (!drawNext()) return false;
    } while (std::chrono::steady_clock::now() < deadline);
    return next_ < statesToWarm.size();
}

// One state, flushed to the driver at once: its shader is compiled now, not in the next frame.
// A state the renderer refuses (a format or blend it lacks) is skipped.
bool DriverWarmUp::drawNext() {
    if (next_ >= statesToWarm.size()) return false;
    const WarmState& s = statesToWarm[next_++];
    {
        TargetScope keep(sdl_);
        if (!composite_) composite_ = newCompositeTarget(sdl_, side, side);
        if (!composite_) {  // no targets, so no composites drawn on the GPU to warm for
            SDL_ClearError();
            next_ = statesToWarm.size();
            return false;
        }
        draw(s);
        SDL_ClearError();
    }
    if (next_ == statesToWarm.size()) {
        SDL_DestroyTexture(composite_);
        composite_ = nullptr;
    }
    return true;
}

void DriverWarmUp::draw(const WarmState& s) {
    const bool ofComposite = s.format == SDL_PIXELFORMAT_UNKNOWN;
    SDL_Texture* drawn = ofComposite ? composite_ : smallTexture(sdl_, s.format);
    if (!drawn) return;
    if (SDL_SetTextureBlendMode(drawn, blendOf(s)) == 0 && SDL_SetTextureScaleMode(drawn, s.sampling) == 0 &&
        setRenderTarget(sdl_, s.into == Into::composite || ofComposite ? composite_ : nullptr) == 0) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
        if (SDL_GetRenderTarget(sdl_) == composite_) SDL_RenderClear(sdl_);
        const SDL_FRect whole{0, 0, side, side}, dot{0, 0, 1, 1};
        if (s.into == Into::composite) {
            SDL_RenderCopyF(sdl_, drawn, nullptr, &whole);
        } else if (setRenderTarget(sdl_, nullptr) == 0) {
            SDL_RenderCopyF(sdl_, drawn, nullptr, &dot);
        }
        SDL_RenderFlush(sdl_);
    }
    if (!ofComposite) SDL_DestroyTexture(drawn);
}

std::size_t Renderer::driverWarmUpStates() { return DriverWarmUp::states(); }

void Renderer::askDriverWarmUp() {
    if (!warmUp_ && !warmUpDone_ && composesMasksOnGpu()) warmUp_ = std::make_unique<DriverWarmUp>(sdl_);
}

bool Renderer::warmDriverAhead(std::chrono::steady_clock::time_point deadline) {
    if (!warmUp_) return false;
    const bool more = warmUp_->drawUntil(deadline);
    warmedStates_ = warmUp_->drawn();
    if (!more) {
        warmUp_.reset();
        warmUpDone_ = true;
    }
    return more;
}

}  // namespace eng
