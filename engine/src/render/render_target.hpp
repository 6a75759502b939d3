#pragma once
// Switching the SDL renderer's target. SDL's GL renderers keep one framebuffer for each size of
// target texture, for as long as the renderer lives, and leave the last texture drawn into
// attached to it. Deleting a texture does not detach it from a framebuffer that is not bound,
// so the driver kept every such texture alive after SDL_DestroyTexture: each new size of masked
// composite (a bar filling through its sliding mask makes one a frame) held its last one for good.
#include <SDL.h>

namespace eng {

/// Makes `next` the texture drawn into (nullptr: the screen), first detaching the target it
/// leaves from SDL's framebuffer once what was drawn into it is sent to the driver.
int setRenderTarget(SDL_Renderer* sdl, SDL_Texture* next);

}  // namespace eng
