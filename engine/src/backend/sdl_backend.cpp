/*
 * Shows the game in an SDL window and turns SDL's events into the engine's input. open() builds
 * the window, the SDL renderer and the engine's Renderer in that order, and pollEvents() then
 * drains the queue through handle(). Positions become content units before they reach the
 * InputService, where the mouse is touch 0 and fingers count from 1. Being minimised, unfocused or
 * in the background each make active() false, and when its result changes the game hears it as a
 * key.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include <SDL.h>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/render.hpp"

namespace eng {

// Key names as the game and the replay file use them: one lower-case word.
std::string keyNameOf(int sdlKeycode, int sdlScancode) {
    // Escape and the Android back button share one name, so the game has a single key to listen
    // for.
    if (sdlKeycode == SDLK_ESCAPE || sdlKeycode == SDLK_AC_BACK || sdlScancode == SDL_SCANCODE_AC_BACK) return "back";
    if (sdlKeycode == SDLK_RETURN || sdlKeycode == SDLK_KP_ENTER) return "enter";
    std::string name = SDL_GetKeyName(sdlKeycode);
    // Makes "left_shift" of SDL's "Left Shift". The cast to unsigned char is needed because names
    // can hold bytes above 127, and tolower() is undefined for negative values.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.empty() ? "unknown" : name;
}

namespace {

// Content units a mouse wheel's notch scrolls.
constexpr double wheelStep = 40;

class SdlBackend final : public Backend {
public:
    // Also cleans up after an open() that stopped halfway, which is why each step is tested. The
    // order is the reverse of the making.
    ~SdlBackend() override {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool isHeadless() const override { return false; }

    bool open(const EngineConfig& config, Assets& assets) override {
        // Touches come as finger events with their own ids; no mouse events made up from them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Without this Android acts on the back button itself and the game does not get it as a
        // key.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logLine("app", std::string("cannot start video: ") + SDL_GetError());
            return false;
        }
        videoUp_ = true;
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(config.pixelWidth, 1), std::max(config.pixelHeight, 1),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) {
            logLine("app", std::string("cannot open the window: ") + SDL_GetError());
            return false;
        }
        setIcon(config, assets);
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Where no accelerated renderer with vsync can be made, drawing in software still gives a
        // picture.
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            logLine("app", std::string("cannot draw into the window: ") + SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl_, &info) == 0) {
            // SDL reports the vsync it asked for; the driver may have ignored it (a swap interval of 0).
            const bool gl = std::string_view(info.name).substr(0, 6) == "opengl";
            vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (!gl || SDL_GL_GetSwapInterval() != 0);
            // Looked up at run time, so the program need not link to OpenGL. With other renderers
            // the pointer stays null and finishDrawing() only flushes.
            if (gl) glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        }
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        renderer_ = std::make_unique<Renderer>(sdl_, assets);
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }

    void pixelSize(int& w, int& h) const override {
        // Without a renderer both values stay as the caller set them.
        if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
    }

    bool active() const override { return !minimised_ && focused_ && !background_; }
    // Given no place to put the event, SDL leaves it in the queue, so the wait ends early and
    // pollEvents() still finds it.
    void waitEvent(int ms) override { SDL_WaitEventTimeout(nullptr, ms); }
    // The flush passes SDL's batched commands to the driver and glFinish waits until they are
    // carried out, so that work is over before present() is called.
    void finishDrawing() override {
        if (!sdl_) return;
        SDL_RenderFlush(sdl_);
        if (glFinish_) glFinish_();
    }
    void present() override {
        if (sdl_) SDL_RenderPresent(sdl_);
    }
    // Counts from an arbitrary start, so only the difference between two readings means anything.
    double clockMs() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    bool vsync() const override { return vsync_; }

    // Reads the back buffer, whose contents SDL does not promise after a present, so call it once
    // the frame is drawn and before present(). The caller frees the surface.
    SDL_Surface* readPixels() override {
        if (!sdl_) return nullptr;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (s && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        return s;
    }

    void pollEvents(Engine& engine) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(engine, e);
    }

private:
    // Window points to content units (the drawable may have more pixels than points on HiDPI).
    void pointToContent(Engine& engine, double px, double py, double& cx, double& cy) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdl_, &dw, &dh);
        // In a window 800 points wide with 1600 pixels, x 100 becomes pixel 200, and the screen
        // then maps that to content units. The lower bound of 1 prevents a division by zero.
        engine.screen().toContent(px * dw / std::max(ww, 1), py * dh / std::max(wh, 1), cx, cy);
    }

    // Gives SDL's arbitrary finger ids small numbers, the lowest free one first: with 1 and 2
    // down, lifting 1 makes the next finger 1 again. The answer is -1 for a finger that is not
    // known and may not be added.
    int fingerId(SDL_FingerID f, bool allocate) {
        if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
        if (!allocate) return -1;
        int id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& kv) { return kv.second == id; })) ++id;
        fingers_[f] = id;
        return id;
    }

    // Losing focus (or being sent away) and coming back reach the game as the key "focus", down
    // and up, so that a replay carries them like any other input.
    void tellFocus(Engine& engine, bool wasActive) {
        // The caller reads active() before it changes a flag, and only a change in the result is
        // told. A window that is minimised and then loses focus thus sends one "down", and the
        // "up" waits until both are undone.
        if (wasActive != active()) engine.input().liveKey("focus", active() ? KeyPhase::up : KeyPhase::down);
    }

    void handleWindow(Engine& engine, const SDL_WindowEvent& w) {
        const bool wasActive = active();
        handleWindowState(engine, w);
        tellFocus(engine, wasActive);
    }

    void handleWindowState(Engine& engine, const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int pw = 0, ph = 0;
            // Asks the renderer for the size because the event carries window points, which are
            // fewer than the pixels on a HiDPI screen.
            pixelSize(pw, ph);
            engine.resize(pw, ph);
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            engine.redrawNextFrame();
            break;
        case SDL_WINDOWEVENT_EXPOSED: engine.redrawNextFrame(); break;  // the last picture was lost
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        default: break;
        }
    }

    void handle(Engine& engine, const SDL_Event& e) {
        InputService& in = engine.input();
        double cx = 0, cy = 0;
        switch (e.type) {
        case SDL_QUIT: engine.requestQuit(); break;
        case SDL_WINDOWEVENT: handleWindow(engine, e.window); break;
        case SDL_APP_WILLENTERBACKGROUND: {
            const bool wasActive = active();
            background_ = true;
            tellFocus(engine, wasActive);
            break;
        }
        case SDL_APP_DIDENTERFOREGROUND: {
            const bool wasActive = active();
            background_ = false;
            tellFocus(engine, wasActive);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button acts as a finger. Mouse events that SDL made from touches are
            // skipped, or one touch would be counted twice.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            pointToContent(engine, e.button.x, e.button.y, cx, cy);
            mouseDown_ = true;
            in.liveTouch(TouchPhase::began, 0, cx, cy);
            break;
        case SDL_MOUSEMOTION:
            // Moving with no button held is no touch and is not passed on.
            if (!mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointToContent(engine, e.motion.x, e.motion.y, cx, cy);
            in.liveTouch(TouchPhase::moved, 0, cx, cy);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so no touch ends that never began.
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_ || e.button.which == SDL_TOUCH_MOUSEID) break;
            pointToContent(engine, e.button.x, e.button.y, cx, cy);
            mouseDown_ = false;
            in.liveTouch(TouchPhase::ended, 0, cx, cy);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(engine, e.tfinger); break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            pointToContent(engine, mx, my, cx, cy);
            // A flipped wheel reports its turns with the sign reversed, which is undone here: 2 on
            // such a wheel becomes -2 notches, or -80 content units.
            const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            in.wheel(cx, cy, notches * wheelStep);
            break;
        }
        case SDL_KEYDOWN:
            if (isFullscreenKey(e.key)) {
                // Holding the key sends repeats, which would otherwise switch back and forth.
                if (!e.key.repeat) toggleFullscreen();
                break;
            }
            [[fallthrough]];
        case SDL_KEYUP:
            // Repeats are dropped, so a held key gives the game one down and one up.
            if (e.key.repeat || isFullscreenKey(e.key)) break;
            in.liveKey(keyNameOf(e.key.keysym.sym, e.key.keysym.scancode), e.type == SDL_KEYDOWN ? KeyPhase::down : KeyPhase::up);
            break;
        default: break;
        }
    }

    // F11 and Alt+Enter, the desktop's usual keys; the engine never sees them.
    static bool isFullscreenKey(const SDL_KeyboardEvent& k) {
        return k.keysym.sym == SDLK_F11 ||
               ((k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT));
    }

    // Desktop-sized fullscreen: the drawable changes size, and the resize keeps the letterbox.
    void toggleFullscreen() {
        if (!window_) return;
        // This flag contains the plain fullscreen bit as well, so all its bits are compared and
        // not just any of them.
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logLine("app", std::string("cannot change fullscreen: ") + SDL_GetError());
    }

    void setIcon(const EngineConfig& config, Assets& assets) {
        if (config.iconPath.empty()) return;
        // A missing icon is no reason to fail; the window keeps its default one.
        if (SDL_Surface* icon = assets.surfaceIfPresent(config.iconPath)) SDL_SetWindowIcon(window_, icon);
    }

    void handleFinger(Engine& engine, const SDL_TouchFingerEvent& f) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        double cx, cy;
        // SDL gives finger positions as fractions of the window, so 0.5 in a window 800 points
        // wide is point 400.
        pointToContent(engine, f.x * ww, f.y * wh, cx, cy);
        // Only a finger going down gets a new id. A motion or lift whose start was not seen yields
        // -1 and is ignored.
        int id = fingerId(f.fingerId, f.type == SDL_FINGERDOWN);
        if (id < 0) return;
        TouchPhase phase = f.type == SDL_FINGERDOWN ? TouchPhase::began : f.type == SDL_FINGERUP ? TouchPhase::ended : TouchPhase::moved;
        engine.input().liveTouch(phase, id, cx, cy);
        // Forgotten only after the end was sent, which frees the id for the next finger.
        if (phase == TouchPhase::ended) fingers_.erase(f.fingerId);
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool videoUp_ = false;
    bool vsync_ = false;
    void (*glFinish_)() = nullptr;  ///< the GL renderer's, to finish a frame before it is shown
    bool minimised_ = false;
    // Starts true so that the game counts as active before the first focus event arrives.
    bool focused_ = true;
    bool background_ = false;
    bool mouseDown_ = false;
    // Holds the fingers now down, each with the id the game knows it by.
    std::map<SDL_FingerID, int> fingers_;
};
}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace eng
