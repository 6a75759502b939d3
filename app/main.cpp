// mipotafu: the game on the desktop, in a window or headless.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <fstream>
#include <string>
#include <vector>

#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/trace.hpp"
#include "eng/log.hpp"
#include "eng/replay.hpp"
#include "app/datasource/local.hpp"
#include "autoplay_run.hpp"
#include "game_config.hpp"
#include "main.hpp"
#include "options.hpp"
#include "shutdown.hpp"

namespace {

constexpr int badUsage = 2;

// The assets lie beside the binary: <datadir>/mipotafu when installed (the path from the
// installed binary is fixed at configure time), <build>/assets in the build tree. Never the
// working directory, so the game runs from anywhere.
std::optional<std::filesystem::path> findAssetDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    auto bin = exe.parent_path();
    for (auto candidate : {bin / MIPOTAFU_ASSETS_FROM_BIN, bin / ".." / "assets", bin / "assets"})
        if (std::filesystem::is_directory(candidate, ec)) return std::filesystem::weakly_canonical(candidate, ec);
    return std::nullopt;
}

std::filesystem::path defaultDataDir() {
    char* pref = SDL_GetPrefPath("mipotafu", "mipotafu");
    std::filesystem::path dir = pref ? pref : "";
    SDL_free(pref);
    return dir;
}

bool writable(const std::filesystem::path& file) {
    std::ofstream probe(file, std::ios::app);
    return probe.good();
}

// One line on stderr and the status of a bad command line.
int refuse(const std::string& message) {
    std::fprintf(stderr, "mipotafu: %s\n", message.c_str());
    return badUsage;
}

// A player's game draws a new seed at every launch; --seed fixes it, and a replay brings the
// seed it was recorded with.
std::uint64_t launchSeed(const app::Options& o) {
    if (o.seedGiven) return o.seed;
    if (!o.replay.empty())
        if (auto recorded = eng::replaySeed(o.replay)) return *recorded;
    std::random_device entropy;
    const auto clock = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return ((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^ clock) % 1000000007ULL;
}

// Once, before anything reads them: paths from flags no longer depend on the working directory
// of whoever opens them later (the game resolves some of them against its asset folder).
void makePathsAbsolute(app::Options& o) {
    for (auto* path : {&o.dataDir, &o.settings, &o.record, &o.replay, &o.trace, &o.screenshot, &o.stats}) {
        std::error_code ec;
        if (path->empty()) continue;
        auto absolute = std::filesystem::absolute(*path, ec);
        if (!ec) *path = absolute;
    }
}

eng::EngineConfig configFrom(const app::Options& o, const std::filesystem::path& assetDir) {
    eng::EngineConfig c;
    game::configureEngine(c);
    c.headless = o.headless;
    c.pixelWidth = o.width ? o.width : (o.headless ? 320 : 480);
    c.pixelHeight = o.height ? o.height : (o.headless ? 480 : 720);
    c.assetDir = assetDir;
    c.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    c.seed = o.autoplay.empty() ? launchSeed(o) : o.seed;
    c.device = o.device;
    c.tracePath = o.trace;
    c.recordPath = o.record;
    c.replayPath = o.replay;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) return refuse(parsed.error);
    makePathsAbsolute(parsed.options);
    const app::Options& o = parsed.options;
    if (o.help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    if (!o.replay.empty()) {
        auto replay = eng::parseReplayFile(o.replay);
        if (!replay.ok())
            return refuse("replay " + o.replay.string() +
                          (replay.errorLine ? " line " + std::to_string(replay.errorLine) : std::string()) + ": " + replay.error);
    }
    if (auto error = app::checkAutoplay(o); !error.empty()) return refuse(error);
    for (const auto& out : {o.trace, o.record, o.screenshot, o.stats})
        if (!out.empty() && !writable(out)) return refuse("cannot write " + out.string());
    // Without its pictures, sounds and block shapes the game cannot be played, nor the bot play it.
    const auto assetDir = findAssetDir();
    if (!assetDir) {
        std::error_code ec;
        std::fprintf(stderr, "mipotafu: no asset directory beside %s: the game cannot run without its pictures and sounds\n",
                     std::filesystem::read_symlink("/proc/self/exe", ec).c_str());
        return 1;
    }
    if (!o.autoplay.empty()) return app::runAutoplay(o, configFrom(o, *assetDir));

    namespace local = app::datasource::local;
    app::noteQuitSignals(o.headless);
    eng::Engine engine(configFrom(o, *assetDir), nullptr);
    game::start(engine, game::LaunchOptions{o.settings});
    if (local::storage() == local::Storage::taken && o.headless) {
        std::fprintf(stderr, "mipotafu: already running on %s\n", engine.config().dataDir.c_str());
        return 1;
    }
    app::quitOnSignals(engine);
    if (o.headless && o.frames > 0)
        engine.runFrames(static_cast<int>(o.frames));
    else
        engine.run(o.frames);
    const bool shot = o.screenshot.empty() || engine.screenshot(o.screenshot);
    bool written = true;
    for (auto [failed, what] : {std::pair{engine.trace().fileFailed(), o.trace}, std::pair{engine.input().recordingFailed(), o.record}})
        if (failed) {
            std::fprintf(stderr, "mipotafu: could not write %s\n", what.c_str());
            written = false;
        }
    const bool secondCopy = local::storage() == local::Storage::taken;
    local::close();
    return shot && written && !secondCopy ? 0 : 1;
}
