#pragma once
// A masked object's cached look: its content with the mask applied, in its local space.
#include <SDL.h>

#include "eng/render.hpp"

namespace eng {

struct Renderer::Composite {
    SDL_Texture* tex = nullptr;
    double scale = 0;  ///< pixels per local unit it was made at
    int pw = 0, ph = 0;
    Bounds local;
    long long lastDrawn = 0;
    bool premultiplied = false;  ///< made on the GPU: colours carry their alpha
    bool madeAhead = false;      ///< by composeAhead, for the one draw it was made for
    const DisplayObject* madeFor = nullptr;  ///< compared, never followed: it may be gone
    bool shared = false;                     ///< drawn for another object than madeFor too
    ~Composite() {
        if (tex) SDL_DestroyTexture(tex);
    }
};

}  // namespace eng
