// One simulation frame of a play (no drawing) deep into a stack, beside Box2D's own step of the
// same world: the deepest point of a time attack (all 30 sets built) and a challenge after 20 and
// after 100 sets. The game's share of a frame is the frame minus the step; it should stay under
// a quarter of the step, and the challenge's frame must not grow with the sets played.
// Beside them, every frame of a time attack drawn at a phone's resolution, and the textures a
// whole time attack leaves.
//
// A play gets there the way a player would: knocking the block under the hero four times a
// second. A hero drifting towards an edge is pushed back to the middle, so that the play goes on
// instead of ending in a fall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/common/settings.hpp"
#include "app/component/block/block.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/manager.hpp"
#include "app/datasource/local.hpp"
#include "app/model/bgm.hpp"
#include "app/model/se.hpp"
#include "app/model/session.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/placeholder.hpp"
#include "app/view/stage.hpp"
#include "app/view/stage_links.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "game_config.hpp"
#include "eng/input.hpp"
#include "eng/thread_cpu.hpp"
#include "eng/physics.hpp"
#include "eng/render.hpp"
#include "eng/scene.hpp"

namespace {

namespace block = app::component::block;
namespace manager = app::component::block::manager;
namespace stage = app::view::stage;

constexpr int kKnockEveryFrames = 15;
constexpr int kMeasuredFrames = 600;  // ten seconds of play at that depth
constexpr long long kMaxSetUpFrames = 60LL * 60 * 20;  // twenty minutes of play to get there

// A headless play driven towards the depth asked for.
class DeepPlay {
public:
    DeepPlay(const std::string& mode, int sets, int pixelWidth = 320, int pixelHeight = 480) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::EngineConfig cfg;
        game::configureEngine(cfg);
        cfg.headless = true;
        cfg.assetDir = MIPOTAFU_ASSET_DIR;
        cfg.dataDir = std::filesystem::temp_directory_path() / ("bench_stage_frame_" + mode + std::to_string(sets));
        std::filesystem::remove_all(cfg.dataDir);
        cfg.seed = 3;
        cfg.pixelWidth = pixelWidth;
        cfg.pixelHeight = pixelHeight;
        engine_ = std::make_unique<eng::Engine>(cfg, eng::makeHeadlessBackend());
        app::model::se::load();
        app::model::user::init();
        engine_->scenes().registerScene(app::view::names::STAGE, stage::factory(stage::tracedLinks()));
        engine_->scenes().registerScene(app::view::names::RESULT, [] { return app::view::makePlaceholderScene("result"); });
        engine_->scenes().gotoScene(app::view::names::STAGE, {"", 0, {{"mode", mode}}});
        engine_->runFrames(30);
        for (long long f = 0; f < kMaxSetUpFrames && setsBuilt() < std::min(sets, scene().play().setLimit) && !ended(); ++f)
            frame();
    }
    ~DeepPlay() {
        const auto dir = engine_->config().dataDir;
        engine_.reset();
        std::filesystem::remove_all(dir);
    }

    /// One frame of play: now and then a knock, then the engine's step.
    void frame() {
        if (++frames_ % kKnockEveryFrames == 0) knockUnderTheHero();
        engine_->step();
    }
    void draw() { engine_->draw(); }
    double textureMb() { return static_cast<double>(engine_->backend().renderer()->textureBytes()) / (1024.0 * 1024.0); }
    double stepMs() { return engine_->physics().stepTimeMs(); }
    int bodies() { return engine_->physics().bodyCount(); }
    int setsBuilt() { return scene().play().currentSet - 1; }
    bool ended() { return scene().play().ended; }

private:
    stage::StageScene& scene() {
        return *dynamic_cast<stage::StageScene*>(engine_->scenes().getScene(app::view::names::STAGE));
    }
    void knockUnderTheHero() {
        auto hero = block::alive(manager::state().grumbo);
        if (!hero) return;
        steerToTheMiddle(*hero);
        const double x = hero->getBodyX(), y = hero->getBodyPos();
        // Straight below first; beside, when a stone or a gap lies under the hero.
        for (double dx : {0, -14, 14, -32, 32, -50, 50})
            for (double dy : {20, 30, 40, 55, 70, 90}) {
                auto hits = engine_->input().hitList(x + dx, y + dy, false);
                if (hits.empty() || !std::dynamic_pointer_cast<block::Block>(hits.front())) continue;
                engine_->input().injectTouch(eng::TouchPhase::began, 0, x + dx, y + dy);
                engine_->input().injectTouch(eng::TouchPhase::ended, 0, x + dx, y + dy);
                return;
            }
    }
    // A hero drifting towards an edge is given a sideways push back to the middle.
    static void steerToTheMiddle(block::Hero& hero) {
        const double x = hero.getBodyX();
        if (x >= 80 && x <= 240) return;
        for (const auto& part : hero.children())
            if (eng::Body* body = part->body()) body->setLinearVelocity(x < 160 ? 60 : -60, body->getLinearVelocity().second);
    }
    std::unique_ptr<eng::Engine> engine_;
    long long frames_ = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void measure(benchmark::State& state, const std::string& mode, int sets) {
    DeepPlay play(mode, sets);
    std::vector<double> frameMs, stepMs, beyondStepMs;
    for (auto _ : state) {
        const bool running = !play.ended();
        const auto t0 = std::chrono::steady_clock::now();
        play.frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!running) continue;  // only frames of a play still going on count
        frameMs.push_back(ms);
        stepMs.push_back(play.stepMs());
        beyondStepMs.push_back(ms - play.stepMs());
    }
    const double frame = median(frameMs), step = median(stepMs);
    state.counters["frame_ms_median"] = frame;
    state.counters["step_ms_median"] = step;
    state.counters["game_ms_median"] = frame - step;
    state.counters["game_share_of_step"] = step > 0 ? (frame - step) / step : 0;
    // The same from each frame's own cost beyond its step: the difference of two medians above
    // mixes frames whose steps differ.
    const double beyond = median(beyondStepMs);
    state.counters["game_ms_per_frame_median"] = beyond;
    state.counters["game_share_per_frame"] = step > 0 ? beyond / step : 0;
    // And of the sums: what the game costs over the run against what Box2D does; a rare heavy frame
    // (the capture when a play ends) weighs here and not in the medians.
    const double stepSum = std::accumulate(stepMs.begin(), stepMs.end(), 0.0);
    const double beyondSum = std::accumulate(beyondStepMs.begin(), beyondStepMs.end(), 0.0);
    state.counters["game_share_of_sums"] = stepSum > 0 ? beyondSum / stepSum : 0;
    state.counters["sets_built"] = play.setsBuilt();
    state.counters["bodies"] = play.bodies();
    state.counters["frames_counted"] = static_cast<double>(frameMs.size());
}

// Every frame of a time attack from its start drawn at a phone's resolution through the software
// renderer (a headless screen): the thread's CPU per draw, its median, 99th centile and worst.
void BM_TimeAttackDrawn(benchmark::State& state) {
    DeepPlay play("timeattack", 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<double> drawMs;
    for (auto _ : state) {
        play.frame();
        const double t0 = eng::threadCpuMs();
        play.draw();
        drawMs.push_back(eng::threadCpuMs() - t0);
    }
    std::vector<double> sorted = drawMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["draw_cpu_ms_median"] = median(drawMs);
    state.counters["draw_cpu_ms_p99"] = sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100];
    state.counters["draw_cpu_ms_max"] = sorted.empty() ? 0 : sorted.back();
    state.counters["draws_over_4ms"] = static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 4; }));
    state.counters["sets_built"] = play.setsBuilt();
}

// A whole time attack (every set built, or the play over) at a phone's resolution, drawn every
// fourth frame: the bytes held in textures at its end and at their most.
void BM_TimeAttackTextures(benchmark::State& state) {
    for (auto _ : state) {
        DeepPlay play("timeattack", 0, 1080, 2340);
        double most = 0;
        for (long long f = 0; f < kMaxSetUpFrames && !play.ended() && play.setsBuilt() < 30; ++f) {
            play.frame();
            if (f % 4 == 0) {
                play.draw();
                most = std::max(most, play.textureMb());
            }
        }
        play.draw();
        state.counters["texture_mib_end"] = play.textureMb();
        state.counters["texture_mib_most"] = std::max(most, play.textureMb());
        state.counters["sets_built"] = play.setsBuilt();
    }
}

void BM_TimeAttackDeepestFrame(benchmark::State& state) { measure(state, "timeattack", 30); }
void BM_ChallengeFrame(benchmark::State& state) { measure(state, "challenge", static_cast<int>(state.range(0))); }

BENCHMARK(BM_TimeAttackDeepestFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChallengeFrame)->Arg(20)->Arg(100)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimeAttackDrawn)->Args({1080, 2340})->Args({320, 480})->Iterations(1800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeAttackTextures)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
