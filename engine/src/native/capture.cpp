// Screen capture and saving a group: both draw at the screen's resolution into a picture and save
// a JPEG. They draw through the screen's own renderer into a target texture, so the textures,
// texts and composites it already holds are used as they are (a capture in the middle of a play
// rebuilds nothing); a software renderer of their own is the fallback.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/render.hpp"
#include "eng/trace.hpp"

namespace eng {

namespace {

constexpr int maxSidePixels = 8192;

struct Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    ~Offscreen() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

void drawPicture(Renderer& r, DisplayObject& object, const Matrix& parentToRoot, const Bounds& area, double scale) {
    r.setContentToPixels(Matrix::scale(scale, scale) * Matrix::translate(-area.xMin, -area.yMin));
    r.clear({1, 1, 1, 1});  // JPEG has no alpha: cut-away parts show white
    object.draw(r, parentToRoot, 1);
}

// The picture drawn by the screen's renderer into a texture and read back; nullptr when that
// renderer cannot draw into textures.
SDL_Surface* drawOnScreenRenderer(Engine& engine, DisplayObject& object, const Matrix& parentToRoot, const Bounds& area,
                                  double scale, int pw, int ph) {
    Renderer* screen = engine.backend().renderer();
    SDL_Renderer* sdl = screen ? screen->sdl() : nullptr;
    if (!sdl || SDL_RenderTargetSupported(sdl) != SDL_TRUE) return nullptr;
    SDL_Texture* target = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw, ph);
    if (!target) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    SDL_Surface* picture = nullptr;
    if (SDL_SetRenderTarget(sdl, target) == 0) {
        const Matrix saved = screen->contentToPixels();
        drawPicture(*screen, object, parentToRoot, area, scale);
        picture = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
        if (picture && SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) != 0) {
            SDL_FreeSurface(picture);
            picture = nullptr;
        }
        screen->setContentToPixels(saved);
        SDL_SetRenderTarget(sdl, before);
    }
    SDL_DestroyTexture(target);
    return picture;
}

// Draws `object` (under parentToRoot) so that the content-unit box `area` fills a picture at
// `scale` pixels per unit, and saves it as a JPEG.
bool renderToJpeg(Engine& engine, DisplayObject& object, const Matrix& parentToRoot, const Bounds& area, double scale,
                  const std::filesystem::path& path, int quality) {
    const int pw = static_cast<int>(std::lround((area.xMax - area.xMin) * scale));
    const int ph = static_cast<int>(std::lround((area.yMax - area.yMin) * scale));
    if (pw <= 0 || ph <= 0 || pw > maxSidePixels || ph > maxSidePixels) {
        logLine("native", "nothing to capture for " + path.string() + " (" + std::to_string(pw) + " x " +
                              std::to_string(ph) + " pixels)");
        return false;
    }
    // A headless run shows nothing: the pictures this capture uploads are of no further use.
    struct ReleaseWhenHeadless {
        Engine& engine;
        ~ReleaseWhenHeadless() {
            if (engine.backend().isHeadless()) engine.releaseFreedMemory();
        }
    } release{engine};
    SDL_Surface* picture = drawOnScreenRenderer(engine, object, parentToRoot, area, scale, pw, ph);
    Offscreen off;
    if (!picture) {
        off.surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
        if (off.surface) off.sdl = SDL_CreateSoftwareRenderer(off.surface);
        if (!off.sdl) {
            logLine("native", std::string("offscreen renderer: ") + SDL_GetError());
            return false;
        }
        Renderer r(off.sdl, engine.assets());
        drawPicture(r, object, parentToRoot, area, scale);
        SDL_RenderFlush(off.sdl);
    }
    struct Owned {
        SDL_Surface* s;
        ~Owned() {
            if (s) SDL_FreeSurface(s);
        }
    } owned{picture};
    SDL_Surface* out = picture ? picture : off.surface;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    IMG_Init(IMG_INIT_JPG);
    if (IMG_SaveJPG(out, path.string().c_str(), std::clamp(quality, 1, 100)) != 0) {
        logLine("native", "could not save " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

double deviceScale(Engine& engine) { return engine.screen().scale > 0 ? engine.screen().scale : 1; }

}  // namespace

bool Native::captureRect(double x, double y, double w, double h, const std::filesystem::path& path) {
    engine_.trace().emit("capture", {{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"path", path.string()}});
    Bounds area{x, y, x + w, y + h};
    return renderToJpeg(engine_, engine_.root(), Matrix{}, area, deviceScale(engine_), path, 90);
}

bool Native::saveGroup(Group& group, const std::filesystem::path& path, int jpegQuality) {
    engine_.trace().emit("save-group", {{"path", path.string()}});
    Matrix parentToRoot = group.parent() ? group.parent()->worldTransform() : Matrix{};
    return renderToJpeg(engine_, group, parentToRoot, group.worldBounds(), deviceScale(engine_), path, jpegQuality);
}

}  // namespace eng
