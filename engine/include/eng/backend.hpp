#pragma once
// Where frames go and input comes from: a real window (SdlBackend) or an offscreen surface with a
// virtual clock (HeadlessBackend). Both draw through the same Renderer.
#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

class Assets;
class Engine;
class Renderer;
struct EngineConfig;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool isHeadless() const = 0;
    /// Opens the window or the offscreen surface at the config's pixel size; false (logged)
    /// when that fails, after which the backend still works but draws nothing.
    virtual bool open(const EngineConfig& config, Assets& assets) = 0;
    /// The renderer of the screen; nullptr when open failed.
    virtual Renderer* renderer() = 0;
    /// Size of the drawable area in pixels.
    virtual void pixelSize(int& w, int& h) const = 0;
    /// Hands pending system events to the engine (input, resize, quit). Headless: nothing.
    virtual void pollEvents(Engine& engine) { (void)engine; }
    /// False while the window is minimised or has lost focus: the loop then neither simulates
    /// nor draws and waits in waitEvent.
    virtual bool active() const { return true; }
    /// Sleeps until an event arrives or ms pass.
    virtual void waitEvent(int ms) { (void)ms; }
    /// Waits until the frame just drawn is complete, so that present() has only to show it.
    virtual void finishDrawing() {}
    /// Shows the frame just drawn.
    virtual void present() {}
    /// Milliseconds of real time (the window) since an arbitrary start.
    virtual double clockMs() const { return 0; }
    /// Whether present() waits for the display; without it the loop sleeps between frames.
    virtual bool vsync() const { return false; }
    /// A copy of the drawn pixels as a new RGBA surface the caller frees; nullptr on failure.
    virtual SDL_Surface* readPixels() = 0;
    /// Files under the data directory are being written in this frame (a save was committed).
    /// The browser copies them to its persistent storage once the frame is done; a desktop's
    /// files are already where they last.
    virtual void dataChanged() {}
};

/// The game's name of an SDL key: "back" for Escape and the Android back key, "enter" for both
/// Enter keys, else SDL's key name in lower case with "_" for spaces.
std::string keyNameOf(int sdlKeycode, int sdlScancode);

/// No window: draws into a software surface of the config's pixel size.
std::unique_ptr<Backend> makeHeadlessBackend();
/// A resizable, HiDPI-aware window with vsync; mouse = touch 0, fingers get their own ids.
std::unique_ptr<Backend> makeSdlBackend();

#ifdef __EMSCRIPTEN__
/// The SDL window on the page's canvas, with saves kept in the browser's storage and the page's
/// visibility as its focus.
std::unique_ptr<Backend> makeWebBackend();
/// The real loop on the browser's animation frames; returns at once, the frames go on after.
void runInBrowser(Engine& engine);
/// The page was hidden: the engine's background functions run now, once until it is back.
void pageHidden();
#endif

}  // namespace eng
