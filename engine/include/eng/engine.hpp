#pragma once
// The engine context: one per run (or per test). Owns every service and drives the frame.
// Game code reaches services through eng::current() and keeps its own state in the engine's
// program state, never in hidden globals, so a test that builds a fresh Engine starts from a
// clean slate.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "eng/assets.hpp"
#include "eng/backend.hpp"
#include "eng/object.hpp"
#include "eng/present_pacer.hpp"

namespace eng {

class Backend;
class Renderer;
class Assets;
class TimerService;
class TransitionService;
class InputService;
class SceneManager;
class Physics;
class Audio;
class Native;
class Http;
class Bus;
class Trace;
class Replay;

struct EngineConfig {
    bool headless = true;
    int pixelWidth = 320;   ///< window or offscreen size in pixels
    int pixelHeight = 480;
    std::filesystem::path assetDir;  ///< root of "images/...", "sound/...", fonts table
    std::filesystem::path dataDir;   ///< documents dir ("app.db"); temporary dir is dataDir/"tmp"
    std::uint64_t seed = 1;
    std::string device = "desktop";  ///< what device facts report: android, ios or desktop
    std::filesystem::path tracePath;   ///< empty: no trace file
    std::filesystem::path recordPath;  ///< empty: no recording
    std::filesystem::path replayPath;  ///< empty: live input
    // What the program running on the engine is called and how it writes.
    std::string title;                        ///< the window's title
    std::string iconPath;                     ///< the window's icon, an image under the assets; none when empty
    std::string shareFileName = "share.jpg";  ///< the picture the desktop share sheet saves
    FontTable fonts;                          ///< its font names and, under "default", the fallbacks
    /// False: no audio device at all, not even the headless dummy (whose mixing thread would not
    /// survive a fork); sounds keep their books with unknown lengths.
    bool audioDevice = true;
};

/// Content area and letterbox of the current screen.
struct Screen {
    static constexpr double contentWidth = 320, contentHeight = 480;
    int pixelWidth = 320, pixelHeight = 480;
    double scale = 1;           ///< pixels per content unit
    double originX = 0, originY = 0;  ///< screen origin in content units (negative with margins)
    double visibleWidth() const { return contentWidth - 2 * originX; }
    double visibleHeight() const { return contentHeight - 2 * originY; }
    /// Content coordinates of a pixel position.
    void toContent(double px, double py, double& cx, double& cy) const {
        cx = px / scale + originX;
        cy = py / scale + originY;
    }
};

/// The letterbox of a drawable of pw x ph pixels: scale = min(pw / 320, ph / 480), content
/// area centred, margins visible.
Screen letterbox(int pixelWidth, int pixelHeight);

/// What the program running on an engine keeps for that engine's life (a game's state). The
/// engine owns it and destroys it last, after its services, when no engine is current any more.
class ProgramState {
public:
    virtual ~ProgramState() = default;
};

class FrameLog;

class Engine {
public:
    Engine(EngineConfig config, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    /// Milliseconds of simulated time: (frame - 1) * 1000/60 during a frame, so the first frame
    /// runs at 0; the same in a window and headless.
    double now() const { return nowMs_; }
    /// The 1-based number of the frame being simulated (0 before the first one). Replay lines
    /// and trace lines use this number.
    long long frame() const { return frame_; }
    std::mt19937_64& random() { return random_; }
    /// A uniform whole number in [lo, hi], from the seeded source.
    int randomInt(int lo, int hi);

    Screen& screen() { return screen_; }
    /// Recomputes the letterbox for a new drawable size (the window was resized).
    void resize(int pixelWidth, int pixelHeight);
    /// Root of the display tree; scenes, panels and overlays live under it.
    Group& root() { return *root_; }
    GroupPtr rootPtr() const { return root_; }
    /// The scene manager's layer, the first child of root: panels the game inserts into root
    /// lie above every scene.
    Group& scenesLayer();
    /// The engine's own overlays (the desktop alert dialog): drawn after root and hit first,
    /// so it stays on top of everything the game inserts.
    Group& systemLayer() { return *system_; }
    GroupPtr systemLayerPtr() const { return system_; }

    Backend& backend() { return *backend_; }
    Assets& assets() { return *assets_; }
    TimerService& timers() { return *timers_; }
    TransitionService& transitions() { return *transitions_; }
    InputService& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }
    Physics& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Native& native() { return *native_; }
    Http& http() { return *http_; }
    Bus& bus() { return *bus_; }
    Trace& trace() { return *trace_; }

    /// The program's state for this engine; nullptr until the program sets it.
    ProgramState* programState() const { return program_.get(); }
    void setProgramState(std::unique_ptr<ProgramState> state) { program_ = std::move(state); }

    /// One simulation frame, in this order: frame() + 1 and the clock set, input delivered,
    /// timers, transitions, physics step (with body write-back), collisions, HTTP, audio,
    /// native services, scene changes, then deferred work. Does not draw.
    void step();
    /// Draws the current tree through the backend's renderer.
    void draw();
    /// Headless driving: n frames / frames for at least ms of virtual time. Headless runs do not
    /// draw each frame (nobody sees it); screenshot() draws the frame it captures.
    void runFrames(int n);
    void runFor(double ms);
    /// Real loop (SDL backend): runs until quit or, when maxFrames > 0, that many frames. A frame
    /// whose picture is the one already on screen is not drawn again.
    int run(long long maxFrames = 0);
    /// The next frame of run() is drawn even if the picture did not change (the window was
    /// uncovered or resized).
    void redrawNextFrame() { mustDraw_ = true; }
    /// Frames run() drew and frames it left as they were.
    long long drawnFrames() const { return drawnFrames_; }
    long long skippedDraws() const { return skippedDraws_; }
    /// A hash of everything that decides the picture: the screen and the whole tree.
    std::size_t pictureSignature() const;
    void requestQuit() { quit_ = true; }
    /// Runs fn each time the window goes to the background (minimised or out of focus), where the
    /// system may end the process without another frame.
    void whenBackgrounded(std::function<void()> fn) { backgroundHooks_.push_back(std::move(fn)); }
    /// Runs those functions: the loop calls it when the window leaves the foreground, the browser
    /// when its page is hidden (no frame runs then to notice).
    void backgrounded() {
        for (auto& hook : backgroundHooks_) hook();
    }
    /// The loop's frame on the way to the background: the hooks, then one step and one drawn
    /// frame, which deliver the "focus" key so the game pauses before it sleeps.
    void leaveForeground() {
        backgrounded();
        step();
        redrawNextFrame();
        drawIfChanged();
    }
    /// Draws and presents the frame unless its picture is the one already on screen.
    void drawIfChanged();
    /// Lets go of the textures no screen shows (in a headless run: all of them) and hands the
    /// pages the C library keeps of freed memory back to the system.
    void releaseFreedMemory();
    bool quitRequested() const { return quit_; }
    /// In a window: the driver is readied for the states masked composites use, a few each frame
    /// between frames (Renderer::askDriverWarmUp). Ask when a screen that shows them is coming.
    void warmUpDriver();

    /// Runs fn at the next safe point (after the current pass), in order of request.
    void defer(std::function<void()> fn);
    /// Called by DisplayObject::removeSelf for every removed object of a subtree.
    void objectRemoved(DisplayObject& obj);

    /// Writes a PNG of the whole visible screen (drawn now); false (logged) on failure.
    bool screenshot(const std::filesystem::path& file);

    /// The frame's length in ms.
    static constexpr double frameMs = 1000.0 / 60.0;
    /// Most simulation frames run before one draw when the loop is late.
    static constexpr int maxOwedFrames = 4;

private:
    void presentPaced();
    void uploadAhead();
    void rasteriseTextsAhead();
    void runDeferred();
    void sceneChangeEnded();
    EngineConfig config_;
    std::unique_ptr<Backend> backend_;
    double nowMs_ = 0;
    long long frame_ = 0;
    bool quit_ = false;
    std::mt19937_64 random_;
    Screen screen_;
    GroupPtr root_;
    GroupPtr system_;
    bool tearingDown_ = false;
    std::unique_ptr<Assets> assets_;
    std::unique_ptr<Bus> bus_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<TimerService> timers_;
    std::unique_ptr<TransitionService> transitions_;
    std::unique_ptr<InputService> input_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Native> native_;
    std::unique_ptr<Http> http_;
    std::unique_ptr<FrameLog> frameLog_;
    PresentPacer presentPacer_{frameMs * 0.6};
    double pictureStepsDueMs_ = -1;  ///< when the steps of the picture about to be drawn came due; -1: show at once
    std::vector<std::function<void()>> deferred_;
    std::vector<std::function<void()>> backgroundHooks_;
    bool mustDraw_ = true;
    bool releaseAfterDraw_ = false;
    bool sceneWasChanging_ = false;
    std::size_t drawnSignature_ = 0;
    unsigned long long textsAheadDone_ = 0;  ///< Text::undrawnChanges() when none was left waiting
    double pagesReleasedMs_ = 0;             ///< backend clock when freed pages last went back
    long long drawnFrames_ = 0, skippedDraws_ = 0;
    std::unique_ptr<ProgramState> program_;
};

/// The engine of this run. Exactly one Engine exists at a time; asserts otherwise.
Engine& current();
bool hasCurrent();

}  // namespace eng
