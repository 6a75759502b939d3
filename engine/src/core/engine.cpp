#include "eng/engine.hpp"

#include "eng/frame_pacer.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "core/frame_log.hpp"
#include "core/freed_memory.hpp"
#include "display/signature.hpp"
#include "eng/assets.hpp"
#include "eng/audio.hpp"
#include "eng/backend.hpp"
#include "eng/bus.hpp"
#include "eng/display.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/net.hpp"
#include "eng/physics.hpp"
#include "eng/render.hpp"
#include "eng/replay.hpp"
#include "eng/scene.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"
#include "eng/transition.hpp"

namespace eng {

namespace {
Engine* currentEngine = nullptr;
constexpr Color marginColor{0.07, 0.07, 0.09, 1};
constexpr int maxDeferredRounds = 1000;

void makeDataDirs(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir / "tmp", ec);
    if (ec) logLine("app", "cannot create the data directory " + dataDir.string() + ": " + ec.message());
}
}  // namespace

Engine& current() {
    if (!currentEngine) {
        logLine("app", "eng::current() called with no engine running");
        std::abort();
    }
    return *currentEngine;
}

bool hasCurrent() { return currentEngine != nullptr; }

Screen letterbox(int pixelWidth, int pixelHeight) {
    Screen s;
    s.pixelWidth = std::max(pixelWidth, 1);
    s.pixelHeight = std::max(pixelHeight, 1);
    s.scale = std::min(s.pixelWidth / Screen::contentWidth, s.pixelHeight / Screen::contentHeight);
    s.originX = -(s.pixelWidth / s.scale - Screen::contentWidth) / 2;
    s.originY = -(s.pixelHeight / s.scale - Screen::contentHeight) / 2;
    return s;
}

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)), random_(config_.seed) {
    if (currentEngine) {
        logLine("app", "a second Engine was created while one is running");
        std::abort();
    }
    currentEngine = this;
    mapLargeBlocksOnTheirOwn();  // before the driver makes its first textures
    if (!backend_) backend_ = config_.headless ? makeHeadlessBackend() : makeSdlBackend();
    makeDataDirs(config_.dataDir);

    root_ = std::make_shared<Group>();
    root_->name = "root";
    system_ = std::make_shared<Group>();
    system_->name = "system layer";
    assets_ = std::make_unique<Assets>(config_.assetDir);
    assets_->setFontTable(config_.fonts);
    trace_ = std::make_unique<Trace>([this] { return frame_; });
    if (!config_.tracePath.empty() && !trace_->open(config_.tracePath))
        logLine("app", "cannot write the trace " + config_.tracePath.string());
    bus_ = std::make_unique<Bus>(trace_.get());

    backend_->open(config_, *assets_);
    if (Renderer* r = backend_->renderer()) r->dropPixelsOnUpload(true);
    // A window draws what a scene places within a frame or a fade's half: decode it meanwhile.
    if (Renderer* r = backend_->renderer(); r && !backend_->isHeadless())
        assets_->setDecodeAhead(2, [r](const std::string& path) { return r->hasTexture(path); });
    int pw = config_.pixelWidth, ph = config_.pixelHeight;
    backend_->pixelSize(pw, ph);
    resize(pw, ph);

    input_ = std::make_unique<InputService>(*this);
    if (!config_.replayPath.empty()) {
        auto parsed = parseReplayFile(config_.replayPath);
        if (!parsed.ok())
            logLine("input", "replay " + config_.replayPath.string() + " line " + std::to_string(parsed.errorLine) + ": " + parsed.error);
        input_->setReplay(std::move(parsed.events));
    }
    if (!config_.recordPath.empty()) input_->startRecording(config_.recordPath);

    timers_ = std::make_unique<TimerService>(*this);
    transitions_ = std::make_unique<TransitionService>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    physics_ = std::make_unique<Physics>(*this);
    audio_ = std::make_unique<Audio>(*this);
    native_ = std::make_unique<Native>(*this);
    http_ = std::make_unique<Http>(*this);
    frameLog_ = std::make_unique<FrameLog>();
}

Engine::~Engine() {
    // Services go in the reverse order of what they use; scenes first, since their destroy
    // callbacks may still reach timers, physics and audio through current().
    scenes_.reset();
    tearingDown_ = true;
    http_.reset();
    native_.reset();
    audio_.reset();
    transitions_.reset();
    timers_.reset();
    root_.reset();
    system_.reset();
    physics_.reset();
    input_.reset();
    backend_.reset();
    bus_.reset();
    trace_.reset();
    assets_.reset();
    currentEngine = nullptr;
    // As the game's modules kept their state before it lived here: past the engine's end.
    program_.reset();
}

int Engine::randomInt(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(random_);
}

void Engine::resize(int pixelWidth, int pixelHeight) {
    screen_ = letterbox(pixelWidth, pixelHeight);
    if (Renderer* r = backend_->renderer()) r->setScreen(screen_);
    mustDraw_ = true;
}

Group& Engine::scenesLayer() { return scenes_->layer(); }

void Engine::step() {
    ++frame_;
    nowMs_ = static_cast<double>(frame_ - 1) * frameMs;
    input_->deliver();
    timers_->update(nowMs_);
    transitions_->update(nowMs_);
    physics_->step();
    physics_->deliverCollisions();
    http_->poll();
    audio_->update();
    native_->update();
    scenes_->update();
    runDeferred();
    const bool changing = scenes_->isChanging();
    if (sceneWasChanging_ && !changing) sceneChangeEnded();
    sceneWasChanging_ = changing;
}

void Engine::draw() {
    Renderer* r = backend_->renderer();
    if (!r) return;
    r->setScreen(screen_);
    r->clear(marginColor);
    root_->draw(*r, Matrix{}, 1.0);
    system_->draw(*r, Matrix{}, 1.0);
    r->endFrame();
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) {
        if (!backend_->isHeadless()) backend_->pollEvents(*this);
        step();
        if (!backend_->isHeadless()) {
            draw();
            backend_->present();
            uploadAhead();
        }
    }
}

void Engine::runFor(double ms) { runFrames(static_cast<int>(std::ceil(ms / frameMs - 1e-9))); }

int Engine::run(long long maxFrames) {
    auto more = [&] { return !quit_ && (maxFrames <= 0 || frame_ < maxFrames); };
    if (backend_->isHeadless()) {
        while (more()) step();
        return 0;
    }
    FramePacer pacer(frameMs, maxOwedFrames);
    pacer.restart(backend_->clockMs());
    bool wasActive = true;
    while (more()) {
        backend_->pollEvents(*this);
        if (!more()) break;
        const bool active = backend_->active();
        if (wasActive && !active) leaveForeground();
        wasActive = active;
        if (!active) {
            backend_->waitEvent(100);
            pacer.restart(backend_->clockMs());  // a paused app does not catch up on the time it was away
            continue;
        }
        const double now = backend_->clockMs();
        const int owed = pacer.owedSteps(now);
        frameLog_->stepsDue(pacer.owedMs(), frameMs);
        if (owed > 0 && !backend_->vsync()) pictureStepsDueMs_ = now - pacer.owedMs();
        for (int i = 0; i < owed && more(); ++i) {
            frameLog_->beforeStep();
            step();
            frameLog_->afterStep();
        }
        if (owed > 0) {
            drawIfChanged();
            pictureStepsDueMs_ = -1;  // an unchanged picture was not drawn: the next draw is not this one's
            uploadAhead();
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::max(1.0, frameMs - pacer.owedMs())));
        }
    }
    return 0;
}

// A headless run has no screen to keep: what its captures drew goes as soon as the change is over.
void Engine::sceneChangeEnded() {
    if (backend_->isHeadless()) {
        releaseFreedMemory();
        return;
    }
    releaseAfterDraw_ = true;
    mustDraw_ = true;
}

// Once the new screen stands (its first frame drawn), the textures only the old screen used go,
// and so do the pages the C library keeps of what the old screen freed: back to the system.
void Engine::releaseFreedMemory() {
    releaseAfterDraw_ = false;
    if (Renderer* r = backend_->renderer()) backend_->isHeadless() ? r->dropAll() : r->dropUndrawn();
    assets_->dropDecodedAhead();
    releaseFreedPages();
    pagesReleasedMs_ = backend_->clockMs();
}

std::size_t Engine::pictureSignature() const {
    Signature s;
    s.add(screen_.pixelWidth).add(screen_.pixelHeight);
    for (const GroupPtr& layer : {root_, system_})
        s.add(layer->isVisible).add(layer->alpha).add(layer->x).add(layer->y).add(layer->rotation).add(layer->xScale)
            .add(layer->yScale).add(layer->contentSignature());
    return s.value();
}

// An idle screen costs a hash of the tree instead of a draw: the last picture stays up.
void Engine::drawIfChanged() {
    const std::size_t signature = pictureSignature();
    if (!mustDraw_ && signature == drawnSignature_) {
        ++skippedDraws_;
        return;
    }
    frameLog_->beforeDraw();
    draw();
    presentPaced();
    frameLog_->afterPresent(frame_);
    assets_->afterFrame();
    ++drawnFrames_;
    drawnSignature_ = signature;
    mustDraw_ = false;
    if (releaseAfterDraw_) releaseFreedMemory();
}

// Without a display that waits for its refresh, a finished picture waits for the pacer's phase
// after its steps came due, so pictures reach the screen on a steady beat whatever their fill took.
void Engine::presentPaced() {
    const double dueMs = std::exchange(pictureStepsDueMs_, -1.0);
    if (dueMs < 0) {
        backend_->present();
        return;
    }
    backend_->finishDrawing();
    const double readyMs = backend_->clockMs();
    presentPacer_.ready(readyMs - dueMs);
    const double waitMs = dueMs + presentPacer_.phaseMs() - readyMs;
    if (waitMs > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(waitMs));
        frameLog_->waitedForPhase(backend_->clockMs() - readyMs);
    }
    backend_->present();
}

// Right after a present the next frame is furthest away: pictures decoded ahead go up then, a
// bounded share of a frame's time each (a few milliseconds under a software GL driver).
// A long play (a whole time attack) frees as it goes without any scene change, and the C library
// keeps those pages resident until trimmed: every few seconds they go back too (about half a
// millisecond; 3-4 MiB of a time attack at 1080 x 2340).
void Engine::uploadAhead() {
    constexpr std::size_t uploadBytesPerFrame = 2u << 20;
    constexpr auto driverWarmUpBudget = std::chrono::microseconds(1500);
    constexpr double releasePagesEveryMs = 5000;
    Renderer* r = backend_->renderer();
    if (!r) return;
    frameLog_->beforeUploads();
    r->uploadAhead(uploadBytesPerFrame);
    rasteriseTextsAhead();
    r->warmDriverAhead(std::chrono::steady_clock::now() + driverWarmUpBudget);
    if (const double now = backend_->clockMs(); now - pagesReleasedMs_ >= releasePagesEveryMs) {
        releaseFreedPages();
        pagesReleasedMs_ = now;
    }
    frameLog_->afterUploads();
}

void Engine::warmUpDriver() {
    if (Renderer* r = backend_->renderer(); r && !backend_->isHeadless()) r->askDriverWarmUp();
}

// Walks the tree only after a text was made or changed unseen, and for about a millisecond and a
// half at most: what is left waits for the next frame (or for the draw that shows it).
void Engine::rasteriseTextsAhead() {
    constexpr auto budget = std::chrono::microseconds(1500);
    Renderer* r = backend_->renderer();
    const unsigned long long changes = Text::undrawnChanges();
    if (!r || changes == textsAheadDone_) return;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    r->setScreen(screen_);
    bool done = true;
    for (const GroupPtr& layer : {root_, system_}) done = done && eng::rasteriseTextsAhead(*r, *layer, Matrix{}, deadline);
    if (done) textsAheadDone_ = changes;
}

void Engine::defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void Engine::runDeferred() {
    for (int round = 0; round < maxDeferredRounds && !deferred_.empty(); ++round) {
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : batch) fn();
    }
}

void Engine::objectRemoved(DisplayObject& obj) {
    if (tearingDown_) return;
    if (physics_) physics_->objectRemoved(obj);
    if (input_) input_->objectRemoved(obj);
}

bool Engine::screenshot(const std::filesystem::path& file) {
    draw();
    SDL_Surface* s = backend_->readPixels();
    if (!s) {
        logLine("app", "cannot read the screen for " + file.string());
        return false;
    }
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) logLine("app", "cannot write " + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
