#pragma once
// Drawing into a target texture of the renderer's own (a masked composite's, or the driver
// warm-up's stand-in for one) and putting the SDL renderer back afterwards.
#include <SDL.h>

#include "render/render_target.hpp"

namespace eng {

/// The texture a composite is drawn into. The probe of what the renderer can do and the driver
/// warm-up make theirs alike: the target's format is part of what they test and ready.
inline SDL_Texture* newCompositeTarget(SDL_Renderer* sdl, int pw, int ph) {
    return SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw, ph);
}

/// Puts back what drawing into a target changes on the SDL renderer: the target (a capture may be
/// drawing into one; going back to a texture resets SDL's clip), the clip and the draw colour.
class TargetScope {
public:
    explicit TargetScope(SDL_Renderer* sdl) : sdl_(sdl), before_(SDL_GetRenderTarget(sdl)) {
        clipped_ = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
        SDL_RenderGetClipRect(sdl, &clip_);
        SDL_GetRenderDrawColor(sdl, &r_, &g_, &b_, &a_);
    }
    ~TargetScope() {
        if (SDL_GetRenderTarget(sdl_) != before_) setRenderTarget(sdl_, before_);
        SDL_RenderSetClipRect(sdl_, clipped_ ? &clip_ : nullptr);
        SDL_SetRenderDrawColor(sdl_, r_, g_, b_, a_);
    }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    SDL_Renderer* sdl_;
    SDL_Texture* before_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    Uint8 r_ = 0, g_ = 0, b_ = 0, a_ = 0;
};

}  // namespace eng
