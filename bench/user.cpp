// currentLevel reads 200 keys per call; the screens call it a few times when they are built.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "app/model/user.hpp"

namespace fs = std::filesystem;
namespace local = app::datasource::local;
namespace user = app::model::user;

namespace {

// A store where the player has stars on the first 120 levels.
class Progress {
public:
    Progress() {
        std::string pattern = (fs::temp_directory_path() / "mipotafu-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        local::reset();
        local::loadFrom(dir_);
        for (int level = 1; level <= 120; ++level) app::model::kvstrage::set(user::levelStarKey(level), 1 + level % 3);
    }
    ~Progress() {
        local::reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

void BM_CurrentLevel(benchmark::State& state) {
    Progress progress;
    for (auto _ : state) benchmark::DoNotOptimize(user::currentLevel());
}

// The same 200 reads, each statement taking and dropping its own lock.
void BM_CurrentLevelWithoutReadTransaction(benchmark::State& state) {
    Progress progress;
    for (auto _ : state) {
        int next = 1;
        for (int level = 1; level <= user::LEVEL_MAX; ++level)
            if (user::loadLevelStar(level) > 0) next = level + 1;
        benchmark::DoNotOptimize(next);
    }
}

}  // namespace

BENCHMARK(BM_CurrentLevel)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurrentLevelWithoutReadTransaction)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
