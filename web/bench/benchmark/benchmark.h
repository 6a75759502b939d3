/*
 * Static initializers made by BENCHMARK fill a shared registry before main, and RunAll then walks
 * it in registration order. Each run gets a fresh State, whose range-for loop counts down the
 * fixed iterations while the benchmark function does its work. Options chained on a registered
 * benchmark must be set before RunAll, because they are read only when it runs.
 */
#pragma once
// Just enough of Google Benchmark's interface to build the game's benchmark programs for the
// browser, where the library is not built: fixed iteration counts, wall time per run, the
// counters each benchmark sets, printed one line a run ("name iterations=N ms=... key=value ...").
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchmark {

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

class State {
public:
    State(std::int64_t iterations, std::vector<std::int64_t> args) : left_(iterations), args_(std::move(args)) {}
    struct Iterator {
        State* s;
        // Ignores the other iterator and asks the shared State instead, so begin and end can be
        // identical. With 3 iterations the body runs three times; after SkipWithError the loop
        // stops at the next check, not in the middle of the body.
        bool operator!=(const Iterator&) const { return s->left_ > 0 && !s->skipped_; }
        void operator++() { --s->left_; }
        struct Value {
            ~Value() {}  // not trivial: "for (auto _ : state)" leaves no unused variable
        };
        Value operator*() const { return {}; }
    };
    Iterator begin() { return {this}; }
    Iterator end() { return {this}; }
    // An argument that was not supplied reads as 0.
    std::int64_t range(std::size_t i = 0) const { return i < args_.size() ? args_[i] : 0; }
    // Does nothing, so work between PauseTiming and ResumeTiming still counts towards the reported
    // ms.
    void PauseTiming() {}
    void ResumeTiming() {}
    void SkipWithError(const char* why) {
        skipped_ = true;
        error_ = why;
    }
    std::map<std::string, double> counters;
    bool skipped_ = false;
    std::string error_;

private:
    std::int64_t left_;
    std::vector<std::int64_t> args_;
};

template <class T>
void DoNotOptimize(T const& value) {
    // Emits no instructions, but the compiler must produce the value and assume memory is touched,
    // so the measured work is not optimized away.
    asm volatile("" : : "r,m"(value) : "memory");
}

class Benchmark {
public:
    Benchmark(std::string name, std::function<void(State&)> fn) : name_(std::move(name)), fn_(std::move(fn)) {}
    Benchmark* Arg(std::int64_t a) {
        args_.push_back({a});
        return this;
    }
    Benchmark* Args(std::vector<std::int64_t> a) {
        args_.push_back(std::move(a));
        return this;
    }
    Benchmark* Iterations(std::int64_t n) {
        iterations_ = n;
        return this;
    }
    Benchmark* Repetitions(int n) {
        repetitions_ = n;
        return this;
    }
    Benchmark* Unit(TimeUnit) { return this; }
    void run() const {
        // Without arguments, one empty set still gives a run. Arg(8) and Args({8, 2}) add two
        // separate runs, printed as name/8 and name/8/2.
        auto argSets = args_.empty() ? std::vector<std::vector<std::int64_t>>{{}} : args_;
        for (const auto& args : argSets)
            for (int r = 0; r < repetitions_; ++r) {
                State state(iterations_, args);
                const double t0 = emscripten_get_now();
                fn_(state);
                // Covers the whole function, including setup outside the loop, and is the total
                // for all iterations rather than a time per iteration.
                const double ms = emscripten_get_now() - t0;
                std::string line = name_;
                for (auto a : args) line += "/" + std::to_string(a);
                if (state.skipped_) {
                    std::printf("%s error=%s\n", line.c_str(), state.error_.c_str());
                    continue;
                }
                line += " iterations=" + std::to_string(iterations_) + " ms=" + std::to_string(ms);
                for (const auto& [k, v] : state.counters) line += " " + k + "=" + std::to_string(v);
                std::printf("%s\n", line.c_str());
            }
    }

private:
    std::string name_;
    std::function<void(State&)> fn_;
    std::vector<std::vector<std::int64_t>> args_;
    std::int64_t iterations_ = 1;
    int repetitions_ = 1;
};

inline std::vector<Benchmark*>& registry() {
    // Created on first use, so registration works whatever order static initializers run in.
    static std::vector<Benchmark*> all;
    return all;
}

inline Benchmark* RegisterBenchmark(const char* name, void (*fn)(State&)) {
    // Held by pointer and kept until exit, so chained calls still reach the same object when the
    // vector grows.
    registry().push_back(new Benchmark(name, fn));
    return registry().back();
}

inline void RunAll() {
    for (const auto* b : registry()) b->run();
    std::printf("benchmarks done\n");
    std::fflush(stdout);
}

}  // namespace benchmark

#define BENCHMARK_CAT_(a, b) a##b
// The extra level expands __LINE__ before pasting, giving each line its own variable name.
#define BENCHMARK_CAT(a, b) BENCHMARK_CAT_(a, b)
#define BENCHMARK(fn) \
    static ::benchmark::Benchmark* BENCHMARK_CAT(benchmark_registered_, __LINE__) = ::benchmark::RegisterBenchmark(#fn, fn)
#define BENCHMARK_MAIN() \
    int main() {         \
        ::benchmark::RunAll(); \
        return 0;        \
    }
