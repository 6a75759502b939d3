// The share sheet. A phone hands the picture to its share sheet; the desktop puts it where the
// player keeps pictures and says where, and leaves the text and link on the clipboard.
#ifndef __EMSCRIPTEN__  // the browser's share is in share_web.cpp
#include <SDL.h>

#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/trace.hpp"
#include "native/system_facts.hpp"

namespace eng {

namespace fs = std::filesystem;

namespace {

void putOnClipboard(const SharePayload& payload) {
    std::string text = payload.text;
    if (!payload.url.empty()) text += (text.empty() ? "" : " ") + payload.url;
    if (text.empty() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (SDL_SetClipboardText(text.c_str()) != 0) logLine("native", std::string("clipboard: ") + SDL_GetError());
}

}  // namespace

ShareResult Native::share(const SharePayload& payload) {
    shares_.push_back(payload);
    engine_.trace().emit("share", {{"text", payload.text}, {"url", payload.url}, {"image", payload.imagePath.string()}});
    if (headless_) return {true, payload.imagePath, {}};

    putOnClipboard(payload);
    if (payload.imagePath.empty()) return {true, {}, {}};
    fs::path dir = system_facts::picturesDir();
    if (dir.empty()) dir = engine_.config().dataDir;
    if (dir.empty()) return {false, {}, "no folder to save the picture in"};
    fs::path target = dir / engine_.config().shareFileName;
    std::error_code ec;
    fs::copy_file(payload.imagePath, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::string why = "could not copy " + payload.imagePath.string() + " to " + target.string() + ": " + ec.message();
        logLine("native", why);
        return {false, {}, why};
    }
    logLine("native", "share picture saved as " + target.string());
    return {true, target, {}};
}

}  // namespace eng
#endif
