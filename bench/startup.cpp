// Time from start to the first drawn frame: the engine made, the game's start-up run (database,
// models, scenes), frames stepped until the first scene is on its way in, and that frame drawn.
// Arg 0: headless (offscreen software renderer); arg 1: a real window (needs a display, such as
// Xvfb; skipped without one). Teardown is not counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "eng/engine.hpp"
#include "eng/scene.hpp"
#include "game_config.hpp"
#include "main.hpp"

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display for a window (run under xvfb-run)");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dataDir = std::filesystem::temp_directory_path() / "bench_startup";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dataDir);
        eng::EngineConfig cfg;
        game::configureEngine(cfg);
        cfg.headless = !window;
        cfg.pixelWidth = window ? 480 : 320;
        cfg.pixelHeight = window ? 720 : 480;
        cfg.assetDir = MIPOTAFU_ASSET_DIR;
        cfg.dataDir = dataDir;
        state.ResumeTiming();

        auto engine = std::make_unique<eng::Engine>(cfg, nullptr);
        game::start(*engine, {});
        while (engine->scenes().getSceneName("current").empty()) engine->step();
        engine->draw();

        state.PauseTiming();
        benchmark::DoNotOptimize(engine->frame());
        engine.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dataDir);
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Iterations(15)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
