// mipotafu in the browser: the page has mounted the saves at /data and loaded the assets at
// /assets before main runs (web/pre.js); the frames run on the browser's animation frames.
// The page passes "--trace FILE" when its address asks for a trace (the browser test reads it).
#include <string_view>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "game_config.hpp"
#include "main.hpp"

int main(int argc, char** argv) {
    eng::EngineConfig config;
    game::configureEngine(config);
    config.headless = false;
    config.assetDir = "/assets";
    config.dataDir = "/data";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--trace") config.tracePath = argv[i + 1];
    // Lives as long as the page: the loop runs after main has returned.
    auto* engine = new eng::Engine(config, eng::makeWebBackend());
    game::start(*engine, game::LaunchOptions{});
    eng::runInBrowser(*engine);
    return 0;
}
