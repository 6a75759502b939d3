// mipotafu in the browser: the page has mounted the saves at /data and loaded the assets at
// /assets before main runs (web/pre.js); the frames run on the browser's animation frames.
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "main.hpp"

int main() {
    eng::EngineConfig config;
    config.headless = false;
    config.assetDir = "/assets";
    config.dataDir = "/data";
    // Lives as long as the page: the loop runs after main has returned.
    auto* engine = new eng::Engine(config, eng::makeWebBackend());
    game::start(*engine, game::LaunchOptions{});
    eng::runInBrowser(*engine);
    return 0;
}
