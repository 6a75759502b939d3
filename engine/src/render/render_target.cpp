#include "render/render_target.hpp"

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#endif

namespace eng {

namespace {

constexpr unsigned glFramebuffer = 0x8D40;       // GL_FRAMEBUFFER
constexpr unsigned glColorAttachment0 = 0x8CE0;  // GL_COLOR_ATTACHMENT0
constexpr unsigned glTexture2D = 0x0DE1;         // GL_TEXTURE_2D (ignored when detaching)

using AttachFn = void (*)(unsigned target, unsigned attachment, unsigned textarget, unsigned texture, int level);

// The call SDL's renderer attaches its targets with, or nullptr for a renderer that is not GL.
AttachFn attachFunctionOf(SDL_Renderer* sdl) {
    AttachFn attach = nullptr;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) != 0) return attach;
#ifdef __EMSCRIPTEN__
    if (std::strcmp(info.name, "opengles2") == 0)
        attach = [](unsigned t, unsigned a, unsigned tt, unsigned tex, int l) { glFramebufferTexture2D(t, a, tt, tex, l); };
#else
    // The desktop GL renderer works through the EXT entry points, GLES 2 through the core one.
    const char* name = std::strcmp(info.name, "opengl") == 0      ? "glFramebufferTexture2DEXT"
                       : std::strcmp(info.name, "opengles2") == 0 ? "glFramebufferTexture2D"
                                                                  : nullptr;
    if (name) attach = reinterpret_cast<AttachFn>(SDL_GL_GetProcAddress(name));
#endif
    return attach;
}

}  // namespace

int setRenderTarget(SDL_Renderer* sdl, SDL_Texture* next) {
    SDL_Texture* current = SDL_GetRenderTarget(sdl);
    if (current && current != next) {
        if (AttachFn attach = attachFunctionOf(sdl)) {
            SDL_RenderFlush(sdl);  // the drawing queued for the target reaches it first
            attach(glFramebuffer, glColorAttachment0, glTexture2D, 0, 0);
        }
    }
    return SDL_SetRenderTarget(sdl, next);
}

}  // namespace eng
