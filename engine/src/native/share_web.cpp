// The share sheet in the browser: the Web Share API with the picture where the browser has it,
// else the picture is downloaded (the page's script decides, web/pre.js).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/trace.hpp"

namespace eng {

namespace {
// clang-format off
EM_JS(int, shareThroughPage, (const char* picture, const char* text, const char* url), {
    var path = UTF8ToString(picture);
    var bytes = null;
    if (path) {
        try { bytes = FS.readFile(path); } catch (e) { return 0; }
    }
    Module.mipotafuShare(bytes, path.split('/').pop(), UTF8ToString(text), UTF8ToString(url));
    return 1;
});
// clang-format on
}  // namespace

ShareResult Native::share(const SharePayload& payload) {
    shares_.push_back(payload);
    engine_.trace().emit("share", {{"text", payload.text}, {"url", payload.url}, {"image", payload.imagePath.string()}});
    if (headless_) return {true, payload.imagePath, {}};
    if (!shareThroughPage(payload.imagePath.c_str(), payload.text.c_str(), payload.url.c_str())) {
        std::string why = "could not read the picture " + payload.imagePath.string();
        logLine("native", why);
        return {false, {}, why};
    }
    return {true, payload.imagePath, {}};
}

}  // namespace eng
#endif
