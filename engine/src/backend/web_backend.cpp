// The browser: the same SDL window, drawn on the page's canvas. Saves live in IndexedDB through
// Emscripten's file system: the page (web/pre.js) mounts it before main and copies the files back
// after every frame that wrote them. A hidden page neither simulates nor draws.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <SDL.h>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/frame_pacer.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"

namespace eng {

namespace {

// clang-format off
EM_JS(void, syncSavesToStorage, (), { Module.mipotafuSyncSaves(); });
EM_JS(int, pageHidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, framePresented, (), { if (Module.mipotafuFramePresented) Module.mipotafuFramePresented(); });
EM_JS(void, leavePage, (), { Module.mipotafuLeave(); });
// clang-format on

class WebBackend final : public Backend {
public:
    WebBackend() : sdl_(makeSdlBackend()) {}

    bool isHeadless() const override { return false; }
    bool open(const EngineConfig& config, Assets& assets) override { return sdl_->open(config, assets); }
    Renderer* renderer() override { return sdl_->renderer(); }
    void pixelSize(int& w, int& h) const override { sdl_->pixelSize(w, h); }
    void pollEvents(Engine& engine) override { sdl_->pollEvents(engine); }
    bool active() const override { return sdl_->active() && !pageHidden(); }
    double clockMs() const override { return emscripten_get_now(); }
    bool vsync() const override { return true; }
    SDL_Surface* readPixels() override { return sdl_->readPixels(); }

    void present() override {
        sdl_->present();
        framePresented();
        flushData();
    }

    // The commit is written once the statement returns, so the copy waits for the frame's end.
    void dataChanged() override { dataChanged_ = true; }

    void flushData() {
        if (!dataChanged_) return;
        dataChanged_ = false;
        syncSavesToStorage();
    }

private:
    std::unique_ptr<Backend> sdl_;
    bool dataChanged_ = false;
};

// A 60 Hz display's frame clock jitters: a quarter frame of slack gives one step a frame
// instead of none and two in turn.
struct BrowserLoop {
    Engine* engine = nullptr;
    FramePacer pacer{Engine::frameMs, Engine::maxOwedFrames, Engine::frameMs / 4};
    bool wasActive = true;
};

BrowserLoop loop;

void stopLoop(Engine& engine) {
    emscripten_cancel_main_loop();
    if (auto* web = dynamic_cast<WebBackend*>(&engine.backend())) web->flushData();
    leavePage();
}

// One animation frame: one pass of the desktop loop, with the same fixed steps and catch-up rule.
void browserFrame() {
    Engine& engine = *loop.engine;
    Backend& backend = engine.backend();
    backend.pollEvents(engine);
    if (engine.quitRequested()) return stopLoop(engine);
    const bool active = backend.active();
    if (loop.wasActive && !active) engine.leaveForeground();
    loop.wasActive = active;
    if (!active) {
        loop.pacer.restart(backend.clockMs());  // a paused app does not catch up on the time it was away
        return;
    }
    const int owed = loop.pacer.owedSteps(backend.clockMs());
    for (int i = 0; i < owed && !engine.quitRequested(); ++i) engine.step();
    if (owed > 0) engine.drawIfChanged();
    if (engine.quitRequested()) stopLoop(engine);
}

}  // namespace

void pageHidden() {
    if (!loop.engine || !loop.wasActive) return;  // already told, by a lost focus
    loop.wasActive = false;
    // As on the desktop: the game pauses before the page sleeps.
    loop.engine->leaveForeground();
}

std::unique_ptr<Backend> makeWebBackend() { return std::make_unique<WebBackend>(); }

void runInBrowser(Engine& engine) {
    loop.engine = &engine;
    loop.pacer.restart(engine.backend().clockMs() - Engine::frameMs);  // the first animation frame steps once
    emscripten_set_main_loop(browserFrame, 0, 0);
}

}  // namespace eng

// The page was hidden (another tab, the phone's home screen): no animation frame comes to notice,
// and the browser may end the page without another one.
extern "C" EMSCRIPTEN_KEEPALIVE void mipotafu_page_hidden() { eng::pageHidden(); }

// The page's history back (a phone's back gesture or button) arrives as the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void mipotafu_back_key() {
    if (!eng::hasCurrent()) return;
    auto& input = eng::current().input();
    input.liveKey("back", eng::KeyPhase::down);
    input.liveKey("back", eng::KeyPhase::up);
}
#endif
