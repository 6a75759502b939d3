/*
 * Finds pictures, masks and fonts under one asset folder and keeps what it has read, keyed by the
 * path or name as the caller gave it. A picture can be held decoded, handed out once for the
 * caller to free, or known by its size alone, which outlives its pixels. A null entry in a cache
 * records a failure, so a bad file is neither read nor logged at each request until it is
 * forgotten. Background workers only fill their own DecodeAhead queues; the caches have no lock
 * and belong to the one thread that calls these methods.
 */
#include "eng/assets.hpp"

#include <cstring>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "assets/decode_ahead.hpp"
#include "eng/display.hpp"
#include "eng/log.hpp"

namespace eng {

#ifndef __EMSCRIPTEN__  // the browser build has no workers
namespace {
// Declared this early because setDecodeAhead hands it to the mask worker, well before its
// definition.
SDL_Surface* greySurfaceOf(SDL_Surface* decoded, std::string& error);
}
#endif

Assets::Assets(std::filesystem::path assetDir) : dir_(std::move(assetDir)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logLine("assets", std::string("cannot start the font renderer: ") + TTF_GetError());
}

Assets::~Assets() {
    // Resetting the queues joins their workers, so no decode is still running while the caches are
    // released.
    ahead_.reset();
    masksAhead_.reset();
    for (auto& [k, s] : surfaces_)
        if (s) SDL_FreeSurface(s);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    // Comes after the fonts are closed, since a font must not outlive the library that opened it,
    // and only balances a TTF_Init that succeeded.
    if (ttfReady_) TTF_Quit();
}

std::filesystem::path Assets::resolve(const std::string& path) const {
    std::filesystem::path p(path);
    // An absolute path bypasses the asset folder.
    if (p.is_absolute()) return p;
    return dir_ / p;
}

bool Assets::exists(const std::string& path) const {
    // The error_code overload keeps a file system error from throwing; such an error, like a
    // directory, counts as not there.
    std::error_code ec;
    return std::filesystem::is_regular_file(resolve(path), ec);
}

SDL_Surface* Assets::load(const std::string& path, bool quiet) {
    auto it = surfaces_.find(path);
    // A null found here is a remembered failure and is returned as such, without another try.
    if (it != surfaces_.end()) return it->second;
    // The file is about to be decoded here, so a worker's copy would only be a second one in
    // memory.
    if (ahead_) ahead_->drop(path);
    auto file = resolve(path);
    SDL_Surface* raw = exists(path) ? IMG_Load(file.c_str()) : nullptr;
    SDL_Surface* rgba = raw;
    // Held pictures are brought to four bytes a pixel in R, G, B, A order, which greyRows depends
    // on. The raw surface is freed whether or not the conversion worked.
    if (raw && raw->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    // Quiet silences only a missing file; one that is there but cannot be decoded is logged either
    // way.
    if (!rgba && (!quiet || exists(path)))
        logLine("assets", "cannot read image " + file.string() + (exists(path) ? std::string(": ") + IMG_GetError() : ": no such file"));
    surfaces_[path] = rgba;
    if (rgba) sizes_[path] = {rgba->w, rgba->h};
    return rgba;
}

void Assets::setDecodeAhead(int workers, std::function<bool(const std::string&)> onScreen) {
    // The old queue goes first: its workers are joined and the pictures nobody took are freed.
    // With workers at 0 both queues stay off, and pictures and masks are decoded when asked for.
    ahead_.reset();
    onScreen_ = std::move(onScreen);
#ifndef __EMSCRIPTEN__  // the browser build has no threads
    if (workers > 0) ahead_ = std::make_unique<DecodeAhead>(workers);
    masksAhead_.reset();
    // Masks get a queue of their own, with one worker whose finishing step turns each picture into
    // grey.
    if (workers > 0) masksAhead_ = std::make_unique<DecodeAhead>(1, greySurfaceOf);
#else
    (void)workers;
#endif
}

void Assets::decodeAhead(const std::string& path) {
    // Skips a path that has an entry in surfaces_, even a null one, and one that onScreen_ reports
    // as already there. The path is resolved here, so the worker gets a complete file name.
    if (ahead_ && !surfaces_.count(path) && !(onScreen_ && onScreen_(path))) ahead_->request(path, resolve(path));
}

// Gives the caller some finished picture, which it must then free. Failed decodes never come out
// this way, so picture is not null when its size is noted.
bool Assets::takeDecodedAhead(std::string& path, SDL_Surface*& picture) {
    if (!ahead_ || !ahead_->takeReady(path, picture)) return false;
    sizes_[path] = {picture->w, picture->h};
    return true;
}

std::size_t Assets::decodedAheadWaiting() const { return ahead_ ? ahead_->waiting() : 0; }

void Assets::dropDecodedAhead() {
    if (ahead_) ahead_->dropUntaken();
}

void Assets::afterFrame() {
    if (!ahead_) return;
    ahead_->dropUntakenAfter(keepUndrawnAheadMs);
}

// Decodes for a single use: the caller owns the surface, nothing is held in surfaces_, and the
// pixels stay in the file's own format instead of being converted as load does.
SDL_Surface* Assets::decodeOnce(const std::string& path) {
    if (surfaces_.count(path)) return nullptr;  // held, or known to be missing (logged then)
    auto file = resolve(path);
    SDL_Surface* raw = nullptr;
    std::string error;
    // take waits if a worker is in the middle of this file, and returns false if the job had not
    // been started, which leads to decoding it here. True with a null picture means the worker
    // failed; error then says why and the file is not tried again.
    if (!ahead_ || !ahead_->take(path, raw, error)) {
        raw = exists(path) ? IMG_Load(file.c_str()) : nullptr;
        if (!raw) error = exists(path) ? IMG_GetError() : "no such file";
    }
    if (!raw) {
        logLine("assets", "cannot read image " + file.string() + ": " + error);
        surfaces_[path] = nullptr;
        return nullptr;
    }
    sizes_[path] = {raw->w, raw->h};
    return raw;
}

bool Assets::holdsPixels(const std::string& path) const {
    auto it = surfaces_.find(path);
    return it != surfaces_.end() && it->second;
}

namespace {

// A PNG names its size in the header, so placing a picture need not decode it: its pixels are
// decoded once, when the screen uploads them (or ahead of that on a worker), and freed right after.
bool pngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    // 24 bytes cover the 8-byte signature, the 4-byte chunk length, the name IHDR at 12, the width
    // at 16 and the height at 20. A shorter file is refused.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    // PNG stores the high byte first: 00 00 01 40 gives 1 * 256 + 64 = 320.
    auto bigEndian = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    width = bigEndian(16), height = bigEndian(20);
    return width > 0 && height > 0;
}

// A JPEG names its size in its start-of-frame segment, after whatever segments come first.
bool jpegSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    auto byte = [&]() -> int { return in.get(); };
    if (byte() != 0xFF || byte() != 0xD8) return false;
    for (;;) {
        int marker = byte();
        if (marker != 0xFF) return false;
        while (marker == 0xFF) marker = byte();  // fill bytes
        if (marker < 0 || marker == 0xD9 || marker == 0xDA) return false;  // end, or the image data before any frame
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        const int hi = byte(), lo = byte();
        // Testing the second byte is enough: once the stream has ended, each further read also
        // gives -1.
        if (lo < 0) return false;
        const int length = (hi << 8) | lo;
        if (length < 2) return false;
        // C0 to CF are start-of-frame markers except C4, C8 and CC, which carry other things or
        // are reserved.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char f[5];
            // The length counts its own 2 bytes, so 7 is the least that holds the 5 read here: the
            // sample precision in f[0], then height, then width.
            if (length < 7 || !in.read(reinterpret_cast<char*>(f), sizeof f)) return false;
            height = (f[1] << 8) | f[2], width = (f[3] << 8) | f[4];
            return width > 0 && height > 0;
        }
        // The 2 length bytes are already read: a segment of length 16 has 14 left to skip.
        in.seekg(length - 2, std::ios::cur);
        if (!in) return false;
    }
}

}  // namespace

// Tries the remembered size, then the file's header, then a full decode, so asking for the size of
// a PNG or JPEG normally costs a few small reads.
bool Assets::imageSize(const std::string& path, int& width, int& height) {
    auto it = sizes_.find(path);
    if (it == sizes_.end()) {
        int w = 0, h = 0;
        if (exists(path) && (pngSize(resolve(path), w, h) || jpegSize(resolve(path), w, h))) {
            it = sizes_.emplace(path, std::make_pair(w, h)).first;
        } else {
            // Another format, or a file that is missing or broken (load says which): decoded to
            // learn its size, and let go again unless someone else had asked for its pixels.
            const bool held = surfaces_.count(path) > 0;
            if (!load(path, false)) return false;
            if (!held) dropPixels(path);
            // load has noted the size and dropPixels leaves sizes_ alone, so this lookup succeeds.
            it = sizes_.find(path);
        }
    }
    width = it->second.first, height = it->second.second;
    return true;
}

void Assets::dropPixels(const std::string& path) {
    auto it = surfaces_.find(path);
    // A null entry stays, so a file known to be unreadable is not tried again. After a real drop
    // the next load decodes afresh, and pointers handed out earlier are dead.
    if (it == surfaces_.end() || !it->second) return;
    SDL_FreeSurface(it->second);
    surfaces_.erase(it);
}

std::size_t Assets::decodedPictures() const {
    std::size_t n = 0;
    for (const auto& [path, s] : surfaces_) n += s ? 1 : 0;
    return n;
}

SDL_Surface* Assets::surface(const std::string& path) { return load(path, false); }
SDL_Surface* Assets::surfaceIfPresent(const std::string& path) { return load(path, true); }

namespace {

// A mask keeps each pixel's mean colour times its alpha, a byte a pixel, rows `pitch` apart.
void greyRows(SDL_Surface* rgba, Uint8* out, int pitch) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        Uint8* to = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + x * 4;
            // Integer arithmetic rounds down: colour 200, 100, 60 with alpha 128 gives a mean of
            // 120, then 120 * 128 / 255 = 60.
            int grey = (p[0] + p[1] + p[2]) / 3;
            to[x] = static_cast<std::uint8_t>(grey * p[3] / 255);
        }
    }
    SDL_UnlockSurface(rgba);
}

std::shared_ptr<MaskPixels> greyOf(SDL_Surface* rgba) {
    auto px = std::make_shared<MaskPixels>();
    px->width = rgba->w;
    px->height = rgba->h;
    px->grey.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    greyRows(rgba, px->grey.data(), rgba->w);
    return px;
}

#ifndef __EMSCRIPTEN__
// The mask worker's part: the grey made where the file was decoded, handed over as a surface of
// a byte a pixel, so that the main thread only copies it.
SDL_Surface* greySurfaceOf(SDL_Surface* decoded, std::string& error) {
    // Takes over the decoded surface and frees it on each path. The worker delivers files in their
    // own format, so they are converted before greyRows reads them. On failure the result is null
    // and error is set.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    SDL_Surface* grey = rgba ? SDL_CreateRGBSurfaceWithFormat(0, rgba->w, rgba->h, 8, SDL_PIXELFORMAT_INDEX8) : nullptr;
    if (grey) greyRows(rgba, static_cast<Uint8*>(grey->pixels), grey->pitch);
    if (!grey) error = SDL_GetError();
    if (rgba) SDL_FreeSurface(rgba);
    return grey;
}
#endif

// Copies row by row because a surface may pad its rows, while MaskPixels has none: a width of 5
// can have a pitch of 8. The caller still owns the surface.
std::shared_ptr<MaskPixels> maskFromGreySurface(SDL_Surface* grey) {
    auto px = std::make_shared<MaskPixels>();
    px->width = grey->w;
    px->height = grey->h;
    px->grey.resize(static_cast<size_t>(grey->w) * static_cast<size_t>(grey->h));
    for (int y = 0; y < grey->h; ++y)
        std::memcpy(px->grey.data() + static_cast<size_t>(y) * grey->w, static_cast<const Uint8*>(grey->pixels) + y * grey->pitch,
                    static_cast<size_t>(grey->w));
    return px;
}

}  // namespace

std::shared_ptr<const MaskPixels> Assets::maskPixels(const std::string& path, bool quiet) {
    auto it = masks_.find(path);
    if (it != masks_.end()) return it->second;
    std::shared_ptr<MaskPixels> px;
    SDL_Surface* decoded = nullptr;
    std::string error;
    // True means the worker has dealt with this path, successfully or not; a failure is logged and
    // not decoded again here.
    if (masksAhead_ && masksAhead_->take(path, decoded, error)) {
        if (decoded) {
            px = maskFromGreySurface(decoded);
            SDL_FreeSurface(decoded);
        } else {
            logLine("assets", "cannot read image " + resolve(path).string() + ": " + (error.empty() ? SDL_GetError() : error));
        }
    } else if (SDL_Surface* s = load(path, quiet)) {
        px = greyOf(s);
        dropPixels(path);  // the grey copy is all a mask needs
    }
    // A null result is stored too, so a failed mask is not retried before forget.
    masks_[path] = px;
    return px;
}

std::size_t Assets::masksDecodedAheadWaiting() const { return masksAhead_ ? masksAhead_->waiting() : 0; }

void Assets::decodeMaskAhead(const std::string& path) {
    // A missing file is not queued, so that maskPixels meets it through load, where the quiet flag
    // is honoured.
    if (masksAhead_ && !masks_.count(path) && !masksAhead_->has(path) && exists(path)) masksAhead_->request(path, resolve(path));
}

// Clears remembered failures along with pixels, size and mask, so the next request reads the file
// again. Surfaces from load become invalid; a mask someone still shares lives on.
void Assets::forget(const std::string& path) {
    if (ahead_) ahead_->drop(path);
    if (masksAhead_) masksAhead_->drop(path);
    auto it = surfaces_.find(path);
    if (it != surfaces_.end()) {
        if (it->second) SDL_FreeSurface(it->second);
        surfaces_.erase(it);
    }
    sizes_.erase(path);
    masks_.erase(path);
}

TTF_Font* Assets::font(const std::string& name, int pixelSize) {
    if (!ttfReady_) return nullptr;
    // Sizes below 1 become 1 before the key is made, so they share one entry.
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    auto file = fontFile(name);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!f && !file.empty()) logLine("assets", "cannot open font " + file.string() + ": " + TTF_GetError());
    // The cache owns the font until the destructor; callers must not close it. A null is kept as
    // well, so a failure is logged once for each name and size.
    fonts_[key] = f;
    return f;
}

}  // namespace eng
