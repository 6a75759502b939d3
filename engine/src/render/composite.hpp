#pragma once
// A masked object's cached look: its content with the mask applied, in its local space.
#include <SDL.h>

#include "eng/render.hpp"

namespace eng {

struct Renderer::Composite {
    std::size_t signature = 0;
    SDL_Texture* tex = nullptr;
    Bounds local;
    long long lastDrawn = 0;
    ~Composite() {
        if (tex) SDL_DestroyTexture(tex);
    }
};

}  // namespace eng
