// What reaching a module's state costs: game::part<T>() finds the part by a linear search of the
// game's parts. Measured in a started game, after a few seconds of play on the top screen, so the
// list holds the parts a real game makes; "last" is a part made after all of them (the longest
// search), "globals" the accessor the game calls most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/common/globals.hpp"
#include "eng/engine.hpp"
#include "game.hpp"
#include "game_config.hpp"
#include "main.hpp"

namespace {

struct MadeLast {
    int value = 0;
};

class StartedGame {
public:
    StartedGame() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dataDir_ = std::filesystem::temp_directory_path() / "bench_game_parts";
        std::filesystem::remove_all(dataDir_);
        eng::EngineConfig cfg;
        game::configureEngine(cfg);
        cfg.headless = true;
        cfg.assetDir = MIPOTAFU_ASSET_DIR;
        cfg.dataDir = dataDir_;
        engine_ = std::make_unique<eng::Engine>(cfg, nullptr);
        game::start(*engine_, {});
        engine_->runFor(3000);
        game::part<MadeLast>();
    }
    ~StartedGame() {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<eng::Engine> engine_;
};

void BM_PartMadeLast(benchmark::State& state) {
    StartedGame game;
    for (auto _ : state) benchmark::DoNotOptimize(&game::part<MadeLast>());
}

void BM_Globals(benchmark::State& state) {
    StartedGame game;
    for (auto _ : state) benchmark::DoNotOptimize(&app::common::globals());
}

}  // namespace

BENCHMARK(BM_PartMadeLast)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Globals)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
