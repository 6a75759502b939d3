// What a player sees of the running play, for the browser test's player: the hero and the blocks a
// finger can reach, as the autoplay bot sees them. The page asks with Module._mipotafu_sight().
#include <emscripten/emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/sight.hpp"
#include "eng/engine.hpp"

namespace {
std::string lastSight;  // the text handed to the page lives until the next call
}

/// JSON {"ready": bool, "hero": [x, y] or null, "targets": [[x, y], ...]} in content units of
/// the 320 x 480 area; "ready" says a player would tap now (the stage runs, no panel over it).
extern "C" EMSCRIPTEN_KEEPALIVE const char* mipotafu_sight() {
    nlohmann::json out = {{"ready", false}, {"hero", nullptr}, {"targets", nlohmann::json::array()}};
    if (eng::hasCurrent()) {
        eng::Engine& engine = eng::current();
        out["ready"] = autoplay::readyForATap(engine);
        if (auto h = autoplay::hero()) out["hero"] = {h->x, h->y};
        if (autoplay::stageScene(engine))
            for (const auto& t : autoplay::targets(engine)) out["targets"].push_back({t.x, t.y});
    }
    lastSight = out.dump();
    return lastSight.c_str();
}
