// One simulation frame of the engine (no drawing) under a play-sized load: 500 display objects in
// nested groups, 200 running timers, 100 transitions and 150 dynamic bodies resting in stacks.
// Beside it, Box2D's own step of the same world, so the engine's overhead on top is visible.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"

namespace {

constexpr int stackCount = 15, stackHeight = 10;  // 150 bodies
constexpr int outerGroups = 10, innerGroups = 5, leavesPerGroup = 7;  // 350 plain objects

struct Scene {
    std::unique_ptr<eng::Engine> engine;
};

eng::FixtureDef box(double w, double h) {
    eng::FixtureDef f;
    f.shape = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    f.friction = 0.6;
    return f;
}

long long timerFirings = 0;

Scene& scene() {
    static Scene s = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Scene made;
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.assetDir = MIPOTAFU_ASSET_DIR;
        cfg.dataDir = std::filesystem::temp_directory_path() / "bench_engine_frame";
        made.engine = std::make_unique<eng::Engine>(cfg, nullptr);
        eng::Engine& e = *made.engine;

        std::vector<eng::ObjectPtr> leaves;
        for (int g = 0; g < outerGroups; ++g) {
            auto outer = eng::newGroup(e.root());
            outer->x = g * 30;
            for (int i = 0; i < innerGroups; ++i) {
                auto inner = eng::newGroup(*outer);
                inner->y = i * 40;
                for (int k = 0; k < leavesPerGroup; ++k) leaves.push_back(eng::newRect(*inner, k * 5, 0, 4, 4));
            }
        }
        auto stack = eng::newGroup(e.root());
        auto ground = eng::newRect(*stack, 160, 470, 400, 20);
        e.physics().addBody(*ground, eng::BodyType::static_, {box(400, 20)});
        for (int s = 0; s < stackCount; ++s)
            for (int k = 0; k < stackHeight; ++k) {
                auto b = eng::newRect(*stack, 12 + s * 20, 450 - k * 16.5, 16, 16);
                e.physics().addBody(*b, eng::BodyType::dynamic, {box(16, 16)});
            }
        for (int t = 0; t < 200; ++t)
            e.timers().performWithDelay(15 + t % 30, [](const eng::TimerEvent&) { ++timerFirings; }, 0);
        for (int t = 0; t < 100; ++t) {
            eng::TransitionOptions opts;
            opts.time = 1e9;  // runs for the whole benchmark
            e.transitions().to(leaves[static_cast<size_t>(t)], {{"x", 300.0}, {"alpha", 0.2}}, opts);
        }
        e.runFrames(180);  // let the stacks settle
        return made;
    }();
    return s;
}

// Bodies near the hero never sleep in a play, so each measurement runs both ways: resting bodies
// asleep (argument 0) and every body kept awake (argument 1).
eng::Engine& prepared(bool keepAwake) {
    eng::Engine& e = *scene().engine;
    e.physics().world()->SetAllowSleeping(!keepAwake);
    e.runFrames(120);
    return e;
}

// Reports the median of per-iteration wall times (us) next to Google Benchmark's mean.
template <class F>
void timedLoop(benchmark::State& state, F&& once) {
    std::vector<double> us;
    us.reserve(100000);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        once();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + static_cast<long>(us.size() / 2), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
}

// Argument: 0 lets resting bodies sleep, 1 keeps every body awake.
void BM_EngineFrame(benchmark::State& state) {
    eng::Engine& e = prepared(state.range(0) != 0);
    timedLoop(state, [&] { e.step(); });
    state.counters["bodies"] = e.physics().bodyCount();
    state.counters["timers"] = static_cast<double>(e.timers().pendingCount());
    state.counters["transitions"] = static_cast<double>(e.transitions().activeCount());
}
BENCHMARK(BM_EngineFrame)->Arg(0)->Arg(1)->MinTime(2.0);

void BM_Box2DStepSameWorld(benchmark::State& state) {
    b2World* world = prepared(state.range(0) != 0).physics().world();
    timedLoop(state, [&] { world->Step(1.0f / 60.0f, 8, 3); });
    state.counters["bodies"] = world->GetBodyCount();
}
BENCHMARK(BM_Box2DStepSameWorld)->Arg(0)->Arg(1)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
