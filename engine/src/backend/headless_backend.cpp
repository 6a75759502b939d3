/*
 * Draws into a surface in memory, so that the engine can run without a window. open() makes the
 * surface, a software renderer that draws into it and the engine's Renderer on top; until it
 * succeeds renderer() gives nullptr. readPixels() then hands out a copy of what was drawn.
 */
#include <SDL.h>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/render.hpp"

namespace eng {

namespace {
class HeadlessBackend final : public Backend {
public:
    ~HeadlessBackend() override {
        // Taken down from the top: the Renderer uses the SDL renderer, which draws into the
        // surface.
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    bool isHeadless() const override { return true; }

    bool open(const EngineConfig& config, Assets& assets) override {
        width_ = std::max(config.pixelWidth, 1);
        height_ = std::max(config.pixelHeight, 1);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!sdl_) {
            logLine("app", std::string("cannot make the offscreen screen: ") + SDL_GetError());
            return false;
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        renderer_ = std::make_unique<Renderer>(sdl_, assets);
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }

    void pixelSize(int& w, int& h) const override {
        if (!surface_) return;
        w = width_;
        h = height_;
    }

    SDL_Surface* readPixels() override {
        if (!surface_) return nullptr;
        // SDL may still hold drawing commands in a batch, and without the flush the copy would
        // lack them. The caller owns the new surface.
        SDL_RenderFlush(sdl_);
        return SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    }

private:
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};
}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace eng
