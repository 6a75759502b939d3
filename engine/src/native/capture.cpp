// Screen capture and saving a group: both draw at the screen's resolution into a picture and save
// a JPEG. They draw through the screen's own renderer into a target texture, so the textures,
// texts and composites it already holds are used as they are (a capture in the middle of a play
// rebuilds nothing); a software renderer of their own is the fallback.
// In a window the frame of the capture only draws it: its pixels are read back over the next
// steps and the JPEG is encoded and written on a worker (see Captures and CaptureWriter).
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/render.hpp"
#include "eng/trace.hpp"
#include "render/render_target.hpp"
#include "native/captures.hpp"

namespace eng {

namespace {

constexpr int maxSidePixels = 8192;
constexpr std::uint32_t captureFormat = SDL_PIXELFORMAT_RGBA32;
// About a sixth of a 1080 x 1080 capture a step: each band stays about a millisecond.
constexpr std::size_t readbackBytesPerStep = 768u << 10;

void drawPicture(Renderer& r, DisplayObject& object, const Matrix& parentToRoot, const Bounds& area, double scale) {
    r.setContentToPixels(Matrix::scale(scale, scale) * Matrix::translate(-area.xMin, -area.yMin));
    r.clear({1, 1, 1, 1});  // JPEG has no alpha: cut-away parts show white
    object.draw(r, parentToRoot, 1);
}

// The picture drawn by the screen's renderer into the kept target texture; false when that
// renderer cannot draw into textures.
bool drawOnScreenRenderer(Engine& engine, Captures& captures, DisplayObject& object, const Matrix& parentToRoot,
                          const Bounds& area, double scale, int pw, int ph) {
    Renderer* screen = engine.backend().renderer();
    SDL_Renderer* sdl = screen ? screen->sdl() : nullptr;
    if (!sdl || SDL_RenderTargetSupported(sdl) != SDL_TRUE) return false;
    SDL_Texture* target = captures.targetFor(sdl, pw, ph);
    if (!target) return false;
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    if (setRenderTarget(sdl, target) != 0) return false;
    const Matrix saved = screen->contentToPixels();
    drawPicture(*screen, object, parentToRoot, area, scale);
    screen->setContentToPixels(saved);
    setRenderTarget(sdl, before);  // sends the drawing to the driver, which works on it meanwhile
    return true;
}

// Draws `object` (under parentToRoot) so that the content-unit box `area` fills a picture at
// `scale` pixels per unit, and saves it as a JPEG.
bool renderToJpeg(Engine& engine, Captures& captures, DisplayObject& object, const Matrix& parentToRoot,
                  const Bounds& area, double scale, const std::filesystem::path& path, int quality, CaptureDone done) {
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
    captures.readBack(true);  // one capture in the target at a time
    if (drawOnScreenRenderer(engine, captures, object, parentToRoot, area, scale, pw, ph)) {
        captures.writer.reserve(path);
        captures.pending = Captures::Readback{path,
                                              quality,
                                              std::move(done),
                                              CapturePixels::make(pw, ph, captureFormat),
                                              0,
                                              engine.frame(),
                                              engine.drawnFrames()};
        if (!captures.window) captures.readBack(true);
        return true;
    }
    CapturePixels pixels = CapturePixels::make(pw, ph, captureFormat);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.bytes.get(), pw, ph, 32, pixels.pitch, captureFormat);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        logLine("native", std::string("offscreen renderer: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    {
        Renderer r(sdl, engine.assets());
        drawPicture(r, object, parentToRoot, area, scale);
        SDL_RenderFlush(sdl);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    captures.writer.write(std::move(pixels), path, quality, std::move(done));
    return true;
}

double deviceScale(Engine& engine) { return engine.screen().scale > 0 ? engine.screen().scale : 1; }

// Runs `use` on the screen's renderer mapped as a save of `group` maps it, with the group's
// matrix to the root; false when there is no screen renderer.
template <typename Use>
bool asSaved(Engine& engine, Group& group, Use use) {
    Renderer* screen = engine.backend().renderer();
    if (!screen) return false;
    const Matrix saved = screen->contentToPixels();
    const Bounds area = group.worldBounds();
    const double scale = deviceScale(engine);
    screen->setContentToPixels(Matrix::scale(scale, scale) * Matrix::translate(-area.xMin, -area.yMin));
    const Matrix parentToRoot = group.parent() ? group.parent()->worldTransform() : Matrix{};
    const bool result = use(*screen, parentToRoot * group.localTransform());
    screen->setContentToPixels(saved);
    return result;
}

}  // namespace

Captures::Captures(bool inWindow) : window(inWindow), writer(inWindow) {}

Captures::~Captures() {
    ahead.reset();
    readBack(true);
    releaseTarget();
}

SDL_Texture* Captures::targetFor(SDL_Renderer* sdl, int w, int h) {
    expected.reset();
    if (!target || owner != sdl || width != w || height != h) {
        releaseTarget();
        target = SDL_CreateTexture(sdl, captureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target) return nullptr;
        ++targetsMade;
        owner = sdl;
        width = w;
        height = h;
    }
    targetCleared = true;  // the capture draws into it
    return target;
}

void Captures::expect(int w, int h, long long frame) {
    if (!window) return;
    expected = Expected{w, h, frame + expectDelaySteps};
}

void Captures::forget() {
    expected.reset();
    if (!pending) releaseTarget();
}

// A fresh target costs the driver a few milliseconds to make and as many again the first time it
// is drawn into (its pages zeroed and faulted in): each in a step of its own, ahead of the capture.
void Captures::makeExpected(Engine& engine) {
    Renderer* screen = engine.backend().renderer();
    SDL_Renderer* sdl = screen ? screen->sdl() : nullptr;
    if (!sdl || SDL_RenderTargetSupported(sdl) != SDL_TRUE) {
        expected.reset();
        return;
    }
    if (!target || owner != sdl || width != expected->width || height != expected->height) {
        releaseTarget();
        target = SDL_CreateTexture(sdl, captureFormat, SDL_TEXTUREACCESS_TARGET, expected->width, expected->height);
        if (!target) {
            expected.reset();
            return;
        }
        ++targetsMade;
        owner = sdl;
        width = expected->width;
        height = expected->height;
        return;
    }
    if (targetCleared) return;
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
    if (setRenderTarget(sdl, target) == 0) {
        SDL_SetRenderDrawColor(sdl, 255, 255, 255, 255);
        SDL_RenderClear(sdl);
    }
    setRenderTarget(sdl, before);
    SDL_SetRenderDrawColor(sdl, r, g, b, a);
    targetCleared = true;
}

void Captures::releaseTarget() {
    if (target) SDL_DestroyTexture(target);
    target = nullptr;
    owner = nullptr;
    width = height = 0;
    targetCleared = false;
}

void Captures::readFrom(SDL_Renderer* sdl, SDL_Texture* texture, int w, int h, const std::filesystem::path& path,
                        int quality, CaptureDone done, long long frame, long long drawn) {
    readBack(true);  // one readback at a time
    if (!expected && !pending) releaseTarget();  // not needed for this one
    owner = sdl;
    writer.reserve(path);
    pending = Readback{path, quality, std::move(done), CapturePixels::make(w, h, captureFormat), 0, frame, drawn};
    pending->pixels.premultiplied = true;
    pending->source = {texture, SDL_DestroyTexture};
}

namespace {
int rowsPerStep(int pitch) { return std::max<int>(1, static_cast<int>(readbackBytesPerStep / static_cast<std::size_t>(pitch))); }

// Reads rows [y, y + rows) of `from`, `width` pixels wide, into `into`.
bool readTextureRows(SDL_Renderer* sdl, SDL_Texture* from, int y, int rows, int width, std::uint8_t* into, int pitch) {
    if (!from || !sdl) return false;
    SDL_Texture* before = SDL_GetRenderTarget(sdl);
    const SDL_Rect band{0, y, width, rows};
    const bool ok = setRenderTarget(sdl, from) == 0 && SDL_RenderReadPixels(sdl, &band, captureFormat, into, pitch) == 0;
    setRenderTarget(sdl, before);
    return ok;
}
}  // namespace

// Reads the next band of `r` (all of its rows with `all`) from its texture, or the target.
bool Captures::readRows(SDL_Renderer* sdl, Readback& r, bool all) {
    const int rows = all ? r.pixels.height - r.rowsRead : std::min(rowsPerStep(r.pixels.pitch), r.pixels.height - r.rowsRead);
    const bool ok = readTextureRows(sdl, r.source ? r.source.get() : target, r.rowsRead, rows, r.pixels.width,
                                    r.pixels.bytes.get() + static_cast<std::size_t>(r.rowsRead) * r.pixels.pitch,
                                    r.pixels.pitch);
    if (ok) r.rowsRead += rows;
    return ok;
}

void Captures::readBack(bool all) {
    if (!pending) return;
    Readback& r = *pending;
    if (r.rowsRead < r.pixels.height && !readRows(owner, r, all)) {
        logLine("native", "could not read back " + r.path.string() + ": " + SDL_GetError());
        Readback failed = std::move(r);
        pending.reset();
        writer.cancel(failed.path);
        if (failed.done) failed.done(false);
        return;
    }
    if (r.rowsRead < r.pixels.height) return;
    Readback read = std::move(r);
    pending.reset();
    if (!expected) releaseTarget();  // nothing needs it any more (a headless run never keeps it)
    writer.write(std::move(read.pixels), read.path, read.quality, std::move(read.done), true);
}

void Captures::startReadAhead(SDL_Renderer* sdl, std::size_t signature, const Renderer::TakenComposite& taken,
                              const Matrix& toRoot, int quality) {
    ahead.reset();
    ahead.emplace();
    ReadAhead& a = *ahead;
    a.signature = signature;
    a.placed = taken;
    a.placed.tex = nullptr;
    a.toRoot = toRoot;
    a.sdl = sdl;
    a.height = taken.ph;
    a.quality = std::clamp(quality, 1, 100);
    a.jpeg = JpegStream::make(taken.pw, taken.ph, a.quality);
    Readback& r = a.read;
    r.pixels = CapturePixels::make(taken.pw, a.jpeg ? std::min(taken.ph, rowsPerStep(taken.pw * 4)) : taken.ph, captureFormat);
    r.pixels.premultiplied = true;
    r.source = {taken.tex, SDL_DestroyTexture};
}

// Into the encoder, where there is one: the band read goes in, and once the last one is in the
// band's pixels make way for the encoded bytes.
bool Captures::readAheadBand() {
    if (!ahead || ahead->whole()) return false;
    ReadAhead& a = *ahead;
    Readback& r = a.read;
    bool ok = false;
    if (a.jpeg) {
        const int rows = std::min(r.pixels.height, a.height - r.rowsRead);
        ok = readTextureRows(a.sdl, r.source.get(), r.rowsRead, rows, r.pixels.width, r.pixels.bytes.get(), r.pixels.pitch) &&
             a.jpeg->addRows(r.pixels.bytes.get(), r.pixels.pitch, rows, true);
        if (ok) r.rowsRead += rows;
        if (ok && a.whole()) {
            r.pixels.jpeg = a.jpeg->finish();
            ok = !r.pixels.jpeg.empty();
            a.jpeg.reset();
            r.pixels.bytes.reset();
            r.pixels.height = a.height;
        }
    } else {
        ok = readRows(a.sdl, r, false);
    }
    if (!ok) {
        logLine("native", std::string("could not read a picture back ahead: ") + SDL_GetError());
        ahead.reset();
        return false;
    }
    if (a.whole()) r.source.reset();  // its pixels are all here
    return true;
}

bool Captures::saveReadAhead(const std::filesystem::path& path, int quality, CaptureDone& done) {
    if (ahead->jpeg)
        while (!ahead->whole())
            if (!readAheadBand()) return false;  // the save draws it afresh
    readBack(true);  // one readback at a time
    ReadAhead a = std::move(*ahead);
    ahead.reset();
    if (!expected && !pending) releaseTarget();
    writer.reserve(path);
    a.read.path = path;
    a.read.quality = quality;
    a.read.done = std::move(done);
    if (a.whole()) {
        writer.write(std::move(a.read.pixels), path, quality, std::move(a.read.done), true);
        return true;
    }
    owner = a.sdl;
    pending = std::move(a.read);
    return true;
}

// Reading back waits until the driver has drawn the capture: not in the step that drew it, nor
// in one caught up right after it before a frame was presented (unless there is no screen).
void Captures::update(Engine& engine) {
    const long long frame = engine.frame();
    if (pending && frame > pending->frame &&
        (engine.drawnFrames() > pending->drawn || frame > pending->frame + 1 || engine.backend().isHeadless()))
        readBack(false);
    else if (ahead)
        readAheadBand();  // a band a step, as a capture's: done within a tenth of a second
    writer.deliver();
    if (!pending && expected && frame > expected->from) makeExpected(engine);
}

bool Captures::finish(const std::filesystem::path& path) {
    if (pending && pending->path == path) readBack(true);
    return writer.finish(path);
}

void Captures::discard(const std::filesystem::path& path) {
    if (pending && pending->path == path) {
        pending.reset();
        writer.cancel(path);
    }
    writer.discard(path);
}

bool Native::captureRect(double x, double y, double w, double h, const std::filesystem::path& path, CaptureDone onWritten) {
    if (capturesOff_) return false;
    engine_.trace().emit("capture", {{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"path", path.string()}});
    Bounds area{x, y, x + w, y + h};
    return renderToJpeg(engine_, *captures_, engine_.root(), Matrix{}, area, deviceScale(engine_), path, 90,
                        std::move(onWritten));
}

bool Native::saveGroup(Group& group, const std::filesystem::path& path, int jpegQuality, CaptureDone onWritten) {
    if (capturesOff_) return false;
    engine_.trace().emit("save-group", {{"path", path.string()}});
    if (saveFromCompositeMadeAhead(group, path, jpegQuality, onWritten)) return true;
    Matrix parentToRoot = group.parent() ? group.parent()->worldTransform() : Matrix{};
    const bool drawn = renderToJpeg(engine_, *captures_, group, parentToRoot, group.worldBounds(), deviceScale(engine_),
                                    path, jpegQuality, std::move(onWritten));
    // Its composite made ahead served this save only.
    asSaved(engine_, group, [&group](Renderer& r, const Matrix& m) {
        r.dropCompositeMadeAhead(group, m);
        return true;
    });
    return drawn;
}

namespace {
// The signature of the composite a save of `group` would draw (0: none), and where it draws it.
std::size_t signatureAsSaved(Engine& engine, Group& group, Matrix* toRoot) {
    std::size_t signature = 0;
    asSaved(engine, group, [&](Renderer& r, const Matrix& m) {
        if (toRoot) *toRoot = m;
        signature = r.compositeSignature(group, m);
        return true;
    });
    return signature;
}

// Whether a composite drawn through `toRoot` lies on the pixels of a save of `area` at `scale`.
bool liesOnThePixels(const Renderer::TakenComposite& c, const Matrix& toRoot, const Bounds& area, double scale) {
    const int pw = static_cast<int>(std::lround((area.xMax - area.xMin) * scale));
    const int ph = static_cast<int>(std::lround((area.yMax - area.yMin) * scale));
    return toRoot.a == 1 && toRoot.b == 0 && toRoot.c == 0 && toRoot.d == 1 && c.scale == scale && c.pw == pw &&
           c.ph == ph && std::abs((c.local.xMin + toRoot.tx - area.xMin) * scale) < 1e-6 &&
           std::abs((c.local.yMin + toRoot.ty - area.yMin) * scale) < 1e-6;
}
}  // namespace

// A masked group whose composite was made ahead is that composite laid over white: when it lies
// on the save's pixels exactly, its pixels are read back as they are (or were, ahead), and
// nothing is drawn.
bool Native::saveFromCompositeMadeAhead(Group& group, const std::filesystem::path& path, int quality,
                                        CaptureDone& onWritten) {
    Renderer* screen = engine_.backend().renderer();
    if (!captures_->window || !screen || !group.mask()) return false;
    const Bounds area = group.worldBounds();
    const double scale = deviceScale(engine_);
    if (captures_->ahead) {
        const auto& a = *captures_->ahead;
        const std::size_t signature = signatureAsSaved(engine_, group, nullptr);
        if (signature != 0 && signature == a.signature && a.quality == std::clamp(quality, 1, 100) &&
            liesOnThePixels(a.placed, a.toRoot, area, scale) && captures_->saveReadAhead(path, quality, onWritten))
            return true;
    }
    Renderer::TakenComposite taken;
    Matrix m;
    if (!asSaved(engine_, group, [&](Renderer& r, const Matrix& toRoot) {
            m = toRoot;
            return r.takeCompositeMadeAhead(group, toRoot, taken);
        }))
        return false;
    if (!liesOnThePixels(taken, m, area, scale)) {
        SDL_DestroyTexture(taken.tex);
        return false;
    }
    captures_->readFrom(screen->sdl(), taken.tex, taken.pw, taken.ph, path, quality, std::move(onWritten),
                        engine_.frame(), engine_.drawnFrames());
    return true;
}

void Native::prepareCapture(double w, double h) {
    if (capturesOff_) return;
    const double scale = deviceScale(engine_);
    captures_->expect(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)), engine_.frame());
}

bool Native::prepareSaveGroup(Group& group, int jpegQuality) {
    Renderer* screen = engine_.backend().renderer();
    if (!captures_->window || capturesOff_ || !screen) return false;
    Matrix toRoot;
    const std::size_t signature = signatureAsSaved(engine_, group, &toRoot);
    if (signature == 0) return false;
    if (captures_->ahead && captures_->ahead->signature == signature) return false;  // read a band a step
    // Its target first, its drawing at the next call, then its pixels, taken at the one after:
    // no step pays for two of them.
    if (asSaved(engine_, group, [&group](Renderer& r, const Matrix& m) {
            return r.makeCompositeTargetAhead(group, m) || r.composeAhead(group, m);
        }))
        return true;
    Renderer::TakenComposite taken;
    if (!asSaved(engine_, group, [&](Renderer& r, const Matrix& m) { return r.takeCompositeMadeAhead(group, m, taken); }))
        return false;
    captures_->startReadAhead(screen->sdl(), signature, taken, toRoot, jpegQuality);
    return true;
}

void Native::forgetSaveGroup(Group& group) {
    if (!captures_->window) return;
    captures_->ahead.reset();
    asSaved(engine_, group, [&group](Renderer& r, const Matrix& m) {
        r.dropCompositeMadeAhead(group, m);
        r.dropCompositeTargetAhead();
        return true;
    });
}

void Native::forgetCapture() { captures_->forget(); }

long long Native::captureTargetsMade() const { return captures_->targetsMade; }

bool Native::holdsCaptureTarget() const { return captures_->target != nullptr; }

bool Native::holdsSaveReadAhead() const { return captures_->ahead.has_value(); }

std::size_t Native::saveReadAheadBytes() const {
    if (!captures_->ahead) return 0;
    const CapturePixels& p = captures_->ahead->read.pixels;
    return (p.bytes ? static_cast<std::size_t>(p.pitch) * p.height : 0) + p.jpeg.size();
}

bool Native::finishCapture(const std::filesystem::path& path) { return captures_->finish(path); }

void Native::discardCapture(const std::filesystem::path& path) { captures_->discard(path); }

}  // namespace eng
