/*
 * Runs a game that the bot plays without a window, in two steps. The options are first checked as
 * a whole, and the first clash found comes back as text; the run then copies them into the bot's
 * settings, builds an engine, starts the game on it and lets the bot play. The check has to pass
 * first, because the run reads the plan and the profile again without testing either for errors.
 */
#include "autoplay_run.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "app/component/block/level.hpp"
#include "app/datasource/local.hpp"
#include "autoplay/bot.hpp"
#include "eng/log.hpp"
#include "main.hpp"

namespace app {
namespace {

// The core count comes back as 0 when it is not known, so the lower bound keeps at least one job.
int defaultJobs() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

// A documents directory of its own that goes when the run ends: nothing the bot plays is kept.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        char name[] = "/tmp/mipotafu-autoplay-XXXXXX";
        // mkdtemp fills in the X's of `name` in place; on failure the path stays empty, which
        // runAutoplay tests.
        if (mkdtemp(name)) path = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::string checkAutoplay(const Options& o) {
    if (o.autoplay.empty()) {
        if (o.jobs || o.minutes > 0 || !o.stats.empty() || !o.profile.empty()) return "--jobs, --minutes, --stats and --profile belong to --autoplay";
        return {};
    }
    if (!o.replay.empty()) return "--autoplay plays by itself; it cannot follow --replay";
    if (o.frames > 0) return "--autoplay plays to the end of each play; leave out --frames";
    if (!o.profile.empty() && !autoplay::findProfile(o.profile))
        return "--profile wants one of " + autoplay::profileNames() + ", not \"" + o.profile + "\"";
    auto plan = autoplay::parsePlan(o.autoplay, component::block::level::levelCount());
    return plan.error;
}

int runAutoplay(const Options& o, eng::EngineConfig config) {
    // Declared before the engine and so destroyed after it: the directory is removed only once the
    // engine is gone.
    ScratchDir scratch;
    config.headless = true;
    config.audioDevice = false;  // the look-ahead forks: no audio thread may be left behind
    if (o.dataDir.empty()) {
        if (scratch.path.empty()) {
            std::fprintf(stderr, "mipotafu: cannot make a temporary directory for the bot\n");
            return 1;
        }
        config.dataDir = scratch.path;
    }
    autoplay::BotOptions bot;
    bot.plays = autoplay::parsePlan(o.autoplay, component::block::level::levelCount()).plays;
    bot.seed = o.seed;
    bot.jobs = o.jobs ? o.jobs : defaultJobs();
    bot.minutes = o.minutes;
    bot.stats = o.stats;
    if (!o.profile.empty()) bot.profile = *autoplay::findProfile(o.profile);

    eng::Engine engine(config, nullptr);
    // Memory only: copies of the process must not share a database file, and nothing is kept.
    datasource::local::loadInMemory();
    autoplay::skipTutorials();
    game::start(engine, game::LaunchOptions{o.settings, true});
    const int status = autoplay::play(engine, bot, stdout);
    // A failed screenshot replaces the bot's own status with 1.
    if (!o.screenshot.empty() && !engine.screenshot(o.screenshot)) return 1;
    return status;
}

}  // namespace app
