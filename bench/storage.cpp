// What a durable write of the key-value store costs with each journal mode (synchronous FULL in
// both: every set is on disk when it returns), and what a read costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"

namespace fs = std::filesystem;
namespace local = app::datasource::local;
namespace kv = app::model::kvstrage;

namespace {

// A store in a fresh directory on the same disk as the build (not a RAM disk), in the given mode.
class Store {
public:
    explicit Store(const char* journalMode) {
        std::string pattern = (fs::temp_directory_path() / "mipotafu-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        local::reset();
        local::loadFrom(dir_);
        local::exec(std::string("PRAGMA journal_mode = ") + journalMode);
        local::exec("PRAGMA synchronous = FULL");
    }
    ~Store() {
        local::reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    fs::path dir_;
};

void durableSet(benchmark::State& state, const char* journalMode) {
    Store store(journalMode);
    long long i = 0;
    for (auto _ : state) kv::set("highscorechallenge", ++i);
    state.SetLabel(journalMode);
}

void BM_SetWal(benchmark::State& state) { durableSet(state, "WAL"); }
void BM_SetRollbackJournal(benchmark::State& state) { durableSet(state, "DELETE"); }

void BM_Get(benchmark::State& state) {
    Store store("WAL");
    kv::set("level-star12", 3);
    for (auto _ : state) benchmark::DoNotOptimize(kv::get("level-star12"));
}

}  // namespace

BENCHMARK(BM_SetWal)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetRollbackJournal)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Get)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
