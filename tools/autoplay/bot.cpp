#include "autoplay/bot.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/component/block/landing.hpp"
#include "app/component/block/level.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/panel/continue.hpp"
#include "app/component/panel/pause.hpp"
#include "app/component/panel/success.hpp"
#include "app/model/tutorial.hpp"
#include "app/view/names.hpp"
#include "app/view/stage.hpp"
#include "autoplay/judge.hpp"
#include "autoplay/lookahead.hpp"
#include "autoplay/meter.hpp"
#include "autoplay/sight.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/physics.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"

namespace autoplay {
namespace {

namespace manager = app::component::block::manager;
namespace names = app::view::names;
using Clock = std::chrono::steady_clock;

constexpr int speedFrames = 10;      // the hero's speed at the end of a look-ahead is measured over these
constexpr int waitFrames = 10;       // what "wait" costs when every tap looks worse
constexpr int enterLimit = 900;      // frames for a play to start, or for its end screen to come
constexpr int touchId = 0;
constexpr int stallFrames = 240;   // four seconds without progress: time to try nudging the hero
constexpr int stuckFrames = 1200;  // twenty seconds without a cell knocked or the hero any deeper

// What the bus tells everyone about the play; the copies inherit it with the rest.
struct Ends {
    bool landed = false, failed = false;
    int rescues = 0;
    double scrolled = 0;
};

struct PlayResult {
    std::string outcome;
    int taps = 0;
    long long frames = 0;
};

class Bot {
public:
    Bot(eng::Engine& engine, const BotOptions& options, std::FILE* out)
        : engine_(engine), options_(options), out_(out), meter_(options.stats), rng_(options.seed * 7919 + 17) {
        auto& bus = engine.bus();
        bus.observe("success", [this](const eng::Bus::Args&) { ends_.landed = true; });
        bus.observe("failure", [this](const eng::Bus::Args&) { ends_.failed = true; });
        bus.observe("rescue", [this](const eng::Bus::Args&) { ++ends_.rescues; });
        // What the stage really scrolled (the manager's tally goes on falling once scrolling stops).
        bus.observe("up", [this](const eng::Bus::Args& args) {
            if (args.is_array() && !args.empty() && args[0].is_number()) ends_.scrolled += args[0].get<double>();
        });
    }

    int run() {
        if (!settle()) return fail("the game did not reach a screen to start from");
        int plays = 0;
        do {
            for (const PlaySpec& wanted : options_.plays) {
                if (!enter(wanted)) return fail("the stage did not start for " + describe(wanted));
                report(wanted, playOne());
                ++plays_;
                ++plays;
                if (!leave()) return fail("the end of a play did not lead anywhere");
                if (outOfTime()) break;
            }
        } while (options_.minutes > 0 && !outOfTime());
        meter_.summarise();
        return 0;
    }

private:
    // ---------------------------------------------------------------- driving frames

    void step() {
        if (inCopy_) {
            engine_.step();
            return;
        }
        const auto t0 = Clock::now();
        engine_.step();
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        const auto* playing = stageScene(engine_);
        const bool inPlay = playing && !playing->play().ended && !engine_.scenes().isChanging();
        meter_.frame(us, engine_.physics().stepTimeMs() * 1000, inPlay);
        ++frames_;
        answerAlerts();
        auto* stage = stageScene(engine_);
        meter_.maybeSample(engine_, stage ? stage->play().currentSet - 1 : 0, plays_);
        engine_.trace().clear();  // the bot reads the bus, not the trace: keep memory flat
    }

    // The review prompt and any other question: the last button, as a player in a hurry would.
    void answerAlerts() {
        auto& native = engine_.native();
        if (auto open = native.openAlerts(); !open.empty()) native.pressAlertButton(static_cast<int>(open.front().buttons.size()));
    }

    bool outOfTime() const { return options_.minutes > 0 && frames_ >= options_.minutes * 3600; }

    int fail(const std::string& why) {
        eng::logLine("autoplay", why + " (at frame " + std::to_string(engine_.frame()) + ", scene " + engine_.scenes().getSceneName("current") + ")");
        if (const char* dir = std::getenv("MIPOTAFU_AUTOPLAY_SHOTS")) engine_.screenshot(std::filesystem::path(dir) / "stuck.png");
        return 1;
    }

    static std::string describe(const PlaySpec& s) { return s.mode + (s.level ? " " + std::to_string(*s.level) : std::string()); }

    // Start-up ends on the top screen (the tutorials are marked read).
    bool settle() {
        for (int i = 0; i < enterLimit; ++i) {
            if (engine_.scenes().getSceneName("current") == names::TOP && !engine_.scenes().isChanging()) return true;
            step();
        }
        return false;
    }

    // ---------------------------------------------------------------- one play

    bool enter(const PlaySpec& wanted) {
        nlohmann::json params = {{"mode", wanted.mode}, {"isHard", wanted.isHard}};
        if (wanted.level) params["level"] = *wanted.level;
        // The screens enter the stage with a fade; from the stage itself the way back in is the
        // restart scene, as the pause panel's retry goes.
        const bool onStage = engine_.scenes().getSceneName("current") == names::STAGE;
        engine_.scenes().gotoScene(onStage ? names::RESTART : names::STAGE, {"fade", 300, params});
        ends_ = Ends{};
        for (int i = 0; i < enterLimit; ++i) {
            step();
            if (stageScene(engine_) && !engine_.scenes().isChanging() && hero()) {
                playStart_ = frames_;
                return true;
            }
        }
        return false;
    }

    PlayResult playOne() {
        PlayResult r;
        const long long limit = static_cast<long long>(options_.playLimitSeconds * 60);
        long long nextDecision = 0, lastProgress = 0;
        int bestKnocked = 0;
        double bestDepth = 0;
        bool stuck = false;
        while (!ends_.landed && !ends_.failed && frames_ - playStart_ < limit && !outOfTime()) {
            const long long now = frames_ - playStart_;
            if (declineContinue()) continue;
            // No cell and no depth for long: a hero lying beyond the edge of the ground, or standing on a
            // stone that rests on it, stays so; a player would give up and retry.
            if (auto* stage = stageScene(engine_); stage && stage->play().knockedCells > bestKnocked) {
                bestKnocked = stage->play().knockedCells;
                lastProgress = now;
            }
            if (auto h = hero(); h && depth(*h) > bestDepth + 4) {
                bestDepth = depth(*h);
                lastProgress = now;
            }
            if (now - lastProgress > stuckFrames) {
                if (std::getenv("MIPOTAFU_AUTOPLAY_SHOTS")) logStuck();
                stuck = true;
                break;
            }
            if (now < nextDecision || !readyToDecide()) {
                step();
                continue;
            }
            auto choice = decide(now - lastProgress > stallFrames);
            if (choice) {
                tap(*choice);
                ++r.taps;
                nextDecision = now + options_.profile.framesPerTap;
            } else {
                nextDecision = now + waitFrames;
            }
            step();
        }
        r.frames = frames_ - playStart_;
        r.outcome = ends_.landed ? "clear" : ends_.failed ? (stageMode() == "challenge" ? "end" : "fail") : stuck ? "stuck" : "timeout";
        return r;
    }

    // A continue is a second chance the level's own clear rate should not count: the bot declines,
    // once the offer is fully on screen.
    bool declineContinue() {
        if (auto paused = find<app::component::panel::pause::PausePanel>(engine_.root())) {
            // Never meant: the bot does not pause. Go on playing.
            const auto b = paused->continueButton()->worldBounds();
            tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
            return true;
        }
        auto panel = find<app::component::panel::continue_::ContinuePanel>(engine_.root());
        if (!panel || panel->isClosing()) {
            offerSeen_ = 0;
            return false;
        }
        if (offerSeen_ == 0) offerSeen_ = frames_;
        if (frames_ - offerSeen_ > 30) {
            const auto b = panel->declineButton()->worldBounds();
            tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
            ++declined_;
        }
        step();
        return true;
    }

    template <class Panel>
    static Panel* find(eng::Group& group) {
        for (const auto& child : group.children()) {
            if (auto p = dynamic_cast<Panel*>(child.get()); p && !p->isRemoved()) return p;
            if (auto g = dynamic_cast<eng::Group*>(child.get()))
                if (auto p = find<Panel>(*g)) return p;
        }
        return nullptr;
    }

    // For whoever watches the bot (MIPOTAFU_AUTOPLAY_SHOTS): what the stage looked like when it gave up.
    void logStuck() {
        auto h = hero();
        eng::logLine("autoplay", "stuck: ready " + std::to_string(readyToDecide()) + ", targets " + std::to_string(targets(engine_).size()) +
                                     ", world paused " + std::to_string(engine_.physics().isPaused()) + ", hill touched " +
                                     std::to_string(manager::state().canSuccess) + ", hero " +
                                     (h ? std::to_string(h->x) + "," + std::to_string(h->y) : std::string("none")));
    }

    double depth(const HeroSight& h) const { return h.y + ends_.scrolled; }

    std::string stageMode() {
        auto* stage = stageScene(engine_);
        return stage ? stage->play().mode : std::string();
    }

    bool readyToDecide() { return readyForATap(engine_); }

    // Whether the hero lands as soon as it lies still: it has touched the hill, or lies on
    // something that rests on it. Such a hero is never nudged.
    bool canLand() {
        auto h = app::component::block::alive(manager::state().grumbo);
        auto ground = app::component::block::alive(manager::state().bottom);
        return manager::state().canSuccess || (h && ground && app::component::block::landing::restsOnHillBody(*h, *ground));
    }

    double coin() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

    const Target& anyOf(const std::vector<Target>& among) {
        return among[std::uniform_int_distribution<size_t>(0, among.size() - 1)(rng_)];
    }

    // The block a finger goes for first: the nearest below the hero, else the nearest at all.
    static const Target& underHero(const std::vector<Target>& among, const HeroSight& h) {
        const Target* best = &among.front();
        double bestScore = 1e18;
        for (const Target& t : among) {
            const double score = std::abs(t.x - h.x) + (t.y > h.y ? 0.3 : 3.0) * std::abs(t.y - h.y);
            if (score < bestScore) bestScore = score, best = &t;
        }
        return *best;
    }

    // The tap this player makes now, or nothing when waiting looks better.
    std::optional<Target> decide(bool stalled) {
        if (const char* dir = std::getenv("MIPOTAFU_AUTOPLAY_SHOTS"))
            engine_.screenshot(std::filesystem::path(dir) / ("f" + std::to_string(frames_) + ".png"));
        auto candidates = targets(engine_);
        const Profile& profile = options_.profile;
        // Two draws at every decision, used or not, so that a seed plays the same way throughout.
        const double whim = coin(), habit = coin();
        if (!candidates.empty() && whim < profile.randomShare) return anyOf(candidates);
        // After a while without progress a nudge may be the way on (a hero standing on a stone);
        // not sooner: a nudged hero never lies still long enough to land. Never for a hero that
        // lands once still: the nudge would be all that keeps it from landing.
        if (stalled && !canLand())
            for (const Target& t : nudges(engine_)) candidates.push_back(t);
        if (candidates.empty()) return std::nullopt;
        if (profile.lookAheadFrames <= 0) return habit < profile.underHeroShare ? underHero(candidates, *hero()) : anyOf(candidates);
        auto* stage = stageScene(engine_);
        const std::string mode = stage->play().mode;
        Before before;
        before.knocked = stage->play().knockedCells;
        before.reachable = reachableCells(engine_, candidates);
        before.depth = depth(*hero());
        before.rescues = ends_.rescues;
        const int count = static_cast<int>(candidates.size()) + 1;  // the last trial waits
        const auto values = tryEach(count, options_.jobs, [&](int i) {
            inCopy_ = true;
            engine_.trace().closeFile();
            engine_.input().stopRecording();
            engine_.native().captureNothing();  // the files in the data folder are the parent's
            eng::muteLog(true);
            if (i < static_cast<int>(candidates.size())) tap(candidates[static_cast<size_t>(i)]);
            double xBefore = 160;
            const int frames = std::max(profile.lookAheadFrames, speedFrames);
            for (int f = 0; f < frames && !ends_.landed && !ends_.failed; ++f) {
                if (f == frames - speedFrames)
                    if (auto h = hero()) xBefore = h->x;
                step();
            }
            After after = observe(candidates);
            after.switched = i < static_cast<int>(candidates.size()) && candidates[static_cast<size_t>(i)].isSwitch;
            after.heroVx = (after.heroX - xBefore) * 60.0 / speedFrames;
            return judge(mode, before, after);
        });
        int best = count - 1;
        for (int i = 0; i < count; ++i)
            if (values[static_cast<size_t>(i)] > values[static_cast<size_t>(best)]) best = i;
        if (best == count - 1) return std::nullopt;
        return candidates[static_cast<size_t>(best)];
    }

    After observe(const std::vector<Target>& counted) {
        After a;
        auto* stage = stageScene(engine_);
        auto h = hero();
        a.heroGone = !stage || !h;
        // A continue offered is a fall; one taken earlier in the play is not.
        a.failed = ends_.failed || offerOpen(engine_);
        a.landed = ends_.landed;
        a.rescues = ends_.rescues;
        if (stage) a.knocked = stage->play().knockedCells;
        // Once the play is won, what is left on the stack can no longer be knocked away.
        a.reachable = a.landed ? 0 : reachableCells(engine_, counted);
        if (h) {
            a.depth = depth(*h);
            a.heroX = h->x;
            if (auto ground = groundY()) a.groundGap = *ground - h->y;
        }
        return a;
    }

    // A touch on the block and its end a frame later, through the input the replay path uses.
    void tap(const Target& t) {
        engine_.input().injectTouch(eng::TouchPhase::began, touchId, t.x, t.y);
        step();
        engine_.input().injectTouch(eng::TouchPhase::ended, touchId, t.x, t.y);
    }

    void tapAt(double x, double y) {
        engine_.input().injectTouch(eng::TouchPhase::began, touchId, x, y);
        step();
        engine_.input().injectTouch(eng::TouchPhase::ended, touchId, x, y);
        step();
    }

    // ---------------------------------------------------------------- after a play

    std::shared_ptr<app::component::panel::success::SuccessPanel> successPanel() {
        for (const auto& child : engine_.root().children())
            if (auto p = std::dynamic_pointer_cast<app::component::panel::success::SuccessPanel>(child); p && !p->isRemoved()) return p;
        return nullptr;
    }

    // Waits for the end screen and, over the success panel, presses next as a player would.
    bool leave() {
        for (int i = 0; i < enterLimit; ++i) {
            const std::string scene = engine_.scenes().getSceneName("current");
            if (scene == names::RESULT && !engine_.scenes().isChanging()) return true;
            if (auto panel = successPanel(); panel && engine_.frame() > panelSeen(panel)) {
                auto* next = panel->nextButton();
                const auto b = next->worldBounds();
                tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
                for (int j = 0; j < enterLimit && (successPanel() || engine_.scenes().isChanging()); ++j) step();
                if (successPanel() && std::getenv("MIPOTAFU_AUTOPLAY_SHOTS"))
                    engine_.screenshot(std::filesystem::path(std::getenv("MIPOTAFU_AUTOPLAY_SHOTS")) / "stuck.png");
                return !successPanel();
            }
            if (!ends_.landed && !ends_.failed && scene == names::STAGE) return true;  // given up: restart from here
            step();
        }
        return false;
    }

    // The panel takes taps once its opening fade is over.
    long long panelSeen(const std::shared_ptr<app::component::panel::success::SuccessPanel>& panel) {
        if (panel->id() != seenPanel_) {
            seenPanel_ = panel->id();
            seenAt_ = engine_.frame() + static_cast<long long>(app::component::panel::success::OPEN_FADE_MS / eng::Engine::frameMs) + 30;
        }
        return seenAt_;
    }

    // The whole stack's cells; in the endless challenge those of the sets built so far.
    static int stackCells(const app::view::stage::Play& play) {
        const int sets = play.mode == "challenge" ? play.currentSet - 1 : play.data.setCount;
        return sets * 24;
    }

    void report(const PlaySpec& wanted, const PlayResult& r) {
        auto* stage = stageScene(engine_);
        if (std::getenv("MIPOTAFU_AUTOPLAY_SHOTS"))
            eng::logLine("autoplay", "end of " + describe(wanted) + " at frame " + std::to_string(engine_.frame()) + ", stage level " +
                                         std::to_string(stage->play().level.value_or(0)) + " score " + std::to_string(stage->play().score));
        const auto& play = stage->play();
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart_).count();
        nlohmann::json line = {{"mode", wanted.mode},
                               {"level", wanted.level ? nlohmann::json(*wanted.level) : nlohmann::json(nullptr)},
                               {"hard", wanted.isHard},
                               {"seed", options_.seed},
                               {"profile", options_.profile.name},
                               {"outcome", r.outcome},
                               {"stars", play.currentStars},
                               {"score", play.score},
                               {"knocked", play.knockedCells},
                               {"cells", stackCells(play)},
                               {"taps", r.taps},
                               {"rescues", ends_.rescues},
                               {"game_s", std::round(r.frames / 60.0 * 100) / 100},
                               {"wall_s", std::round(wall * 100) / 100}};
        std::fprintf(out_, "%s\n", line.dump().c_str());
        std::fflush(out_);
        wallStart_ = Clock::now();
    }

    eng::Engine& engine_;
    const BotOptions& options_;
    std::FILE* out_;
    Meter meter_;
    Ends ends_;
    long long frames_ = 0, playStart_ = 0;
    int plays_ = 0;
    long long offerSeen_ = 0;
    int declined_ = 0;
    bool inCopy_ = false;  ///< in a look-ahead copy: frames only, no stats, no files
    unsigned long long seenPanel_ = 0;  ///< object id: a new panel may reuse an old one's address
    long long seenAt_ = 0;
    Clock::time_point wallStart_ = Clock::now();
    std::mt19937_64 rng_;  ///< the player's whims; its own, so the game's random source is untouched
};

}  // namespace

void skipTutorials() { app::model::tutorial::markRead("stage1"); }

int play(eng::Engine& engine, const BotOptions& options, std::FILE* out) { return Bot(engine, options, out).run(); }

}  // namespace autoplay
