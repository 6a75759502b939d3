// e2e_autoplay: runs the game headless, in-process and configured exactly as the binary, through a
// list of steps, and records every delivered input as one replay file for the binary to play.
//
//   e2e_autoplay --data-dir DIR --out FILE [--seed N] [--size WxH] [--device D] [--trace FILE]
//                [--settings FILE] -- STEP...
//   play FILE              the events of a replay file; its frame 1 is the next frame
//   wait N                 N more frames
//   until MATCH MAX        frames until a trace line matches (at most MAX, else status 1)
//   dig down|side MATCH MAX  a tap on the block under the hero (down) or beside it, towards the
//                          nearer edge (side), every 12 frames until a trace line matches
//   knock N                N frames with a tap every 6 on some block of the stack (whether or
//                          not something covers it)
// MATCH is KIND or KIND=NAME ("event=success", "scene=lib/app/view/result", "alert"),
// "continue-panel": the continue offer is on screen (the panel leaves no trace line of its own),
// or "landing": a part of the hero has touched the hill.
// Prints "frames N": the frames the binary must run to replay the recording to the same end.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/component/block/block.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/panel/continue.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/object.hpp"
#include "eng/replay.hpp"
#include "eng/trace.hpp"
#include "game_config.hpp"
#include "main.hpp"

namespace {

namespace block = app::component::block;

constexpr int digEvery = 12;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "e2e_autoplay: %s\n", message.c_str());
    std::exit(1);
}

struct Match {
    std::string kind, name;
    bool operator()(const nlohmann::json& line) const {
        if (line.value("kind", "") != kind) return false;
        return name.empty() || line.value("name", "") == name;
    }
};

bool holdsContinuePanel(const eng::DisplayObject& node) {
    if (dynamic_cast<const app::component::panel::continue_::ContinuePanel*>(&node)) return true;
    auto group = dynamic_cast<const eng::Group*>(&node);
    if (!group) return false;
    for (const auto& child : group->children())
        if (holdsContinuePanel(*child)) return true;
    return false;
}

Match parseMatch(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return {text, ""};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

class Player {
public:
    explicit Player(eng::Engine& engine) : engine_(engine) {}

    /// Schedules the file's events relative to the next frame.
    void play(const std::string& file) {
        mark_ = engine_.trace().lines().size();
        auto parsed = eng::parseReplayFile(file);
        if (!parsed.ok()) fail(file + " line " + std::to_string(parsed.errorLine) + ": " + parsed.error);
        const long long base = engine_.frame();
        long long last = 0;
        for (auto e : parsed.events) {
            last = e.frame;
            e.frame += base;
            future_.push_back(e);
        }
        hand();
        run(last);
    }

    void run(long long frames) {
        for (long long i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.step();
    }

    /// Frames until a trace line matches, looking from the start of the last step that gave
    /// input (a scene may have changed on the last frame of a replay); false when maxFrames pass.
    bool until(const Match& match, long long maxFrames, bool digging, bool side) {
        if (digging) mark_ = engine_.trace().lines().size();
        size_t seen = mark_;
        for (const auto& lines = engine_.trace().lines(); seen < lines.size(); ++seen)
            if (match(lines[seen])) return mark(seen + 1);
        for (long long i = 0; i < maxFrames && !engine_.quitRequested(); ++i) {
            if (digging && i % digEvery == 0) knock(side);
            engine_.step();
            if (match.kind == "continue-panel" && holdsContinuePanel(engine_.root())) return mark(engine_.trace().lines().size());
            if (match.kind == "landing" && block::manager::state().canSuccess) return mark(engine_.trace().lines().size());
            const auto& lines = engine_.trace().lines();
            for (; seen < lines.size(); ++seen)
                if (match(lines[seen])) return mark(seen + 1);
        }
        return false;
    }

    long long frames() const { return engine_.frame(); }

    void knockAnything(long long frames) {
        for (long long i = 0; i < frames && !engine_.quitRequested(); ++i) {
            if (i % 6 == 0) tapSomeBlock();
            engine_.step();
        }
    }

private:
    bool mark(size_t next) {
        mark_ = next;
        return true;
    }

    // Events of the next frames go through the replay path, exactly as the binary delivers them.
    void hand() {
        std::vector<eng::ReplayEvent> left;
        for (const auto& e : future_)
            if (e.frame > engine_.frame()) left.push_back(e);
        future_ = left;
        engine_.input().setReplay(future_);
    }

    void tapNext(double x, double y) {
        eng::ReplayEvent e;
        e.kind = eng::ReplayEvent::Kind::touch;
        e.frame = engine_.frame() + 1;
        e.x = x;
        e.y = y;
        e.phase = static_cast<int>(eng::TouchPhase::began);
        future_.push_back(e);
        e.frame += 1;
        e.phase = static_cast<int>(eng::TouchPhase::ended);
        future_.push_back(e);
        hand();
    }

    // The first block found below the torso (down; a hero sitting across a narrow shaft rests on the
    // blocks either side of it), or two columns, then one, towards the nearer edge (side: the hero
    // tips that way and falls off rather than sinking straight through).
    void knock(bool side) {
        auto hero = block::alive(block::manager::state().grumbo);
        if (!hero) return;
        const double x = hero->getBodyX(), y = hero->getBodyPos();
        const double towardEdge = x < 160 ? -36 : 36;
        for (double dy : {20, 30, 40, 55, 70})
            for (double dx : side ? std::vector<double>{2 * towardEdge, towardEdge, 0} : std::vector<double>{0, -14, 14, -32, 32}) {
                auto hits = engine_.input().hitList(x + dx, y + dy, false);
                if (hits.empty() || !std::dynamic_pointer_cast<block::Block>(hits.front())) continue;
                tapNext(x + dx, y + dy);
                return;
            }
    }

    void tapSomeBlock() {
        for (double y = 460; y >= 100; y -= 18)
            for (double x = 40; x <= 280; x += 18)
                for (const auto& hit : engine_.input().hitList(x, y, false))
                    if (auto b = std::dynamic_pointer_cast<block::Block>(hit); b && b->touchListener) {
                        tapNext(x, y);
                        return;
                    }
    }

    eng::Engine& engine_;
    std::vector<eng::ReplayEvent> future_;
    size_t mark_ = 0;  ///< trace lines before it are not looked at by until
};

long long number(const std::string& s) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end) fail("not a number: " + s);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    eng::EngineConfig config;
    game::configureEngine(config);
    config.headless = true;
    config.assetDir = MIPOTAFU_ASSET_DIR;
    game::LaunchOptions launch;
    size_t i = 0;
    auto value = [&](size_t at) -> const std::string& {
        if (at + 1 >= args.size()) fail(args[at] + " needs a value");
        return args[at + 1];
    };
    for (; i < args.size() && args[i] != "--"; i += 2) {
        const std::string& flag = args[i];
        if (flag == "--data-dir") config.dataDir = value(i);
        else if (flag == "--out") config.recordPath = value(i);
        else if (flag == "--trace") config.tracePath = value(i);
        else if (flag == "--seed") config.seed = static_cast<std::uint64_t>(number(value(i)));
        else if (flag == "--device") config.device = value(i);
        else if (flag == "--settings") launch.settingsPath = value(i);
        else if (flag == "--size") {
            const auto& v = value(i);
            const auto x = v.find('x');
            if (x == std::string::npos) fail("bad size " + v);
            config.pixelWidth = static_cast<int>(number(v.substr(0, x)));
            config.pixelHeight = static_cast<int>(number(v.substr(x + 1)));
        } else fail("unknown flag " + flag);
    }
    if (config.dataDir.empty() || config.recordPath.empty()) fail("--data-dir and --out are required");

    eng::Trace::keepLinesByDefault(true);  // the player waits for trace lines
    eng::Engine engine(config, nullptr);
    game::start(engine, launch);
    Player player(engine);
    auto need = [&](size_t at, size_t count) {
        if (at + count >= args.size()) fail(args[at] + " needs " + std::to_string(count) + " arguments");
    };
    for (++i; i < args.size();) {
        const std::string& step = args[i];
        if (step == "play") {
            need(i, 1);
            player.play(args[i + 1]);
            i += 2;
        } else if (step == "wait") {
            need(i, 1);
            player.run(number(args[i + 1]));
            i += 2;
        } else if (step == "until") {
            need(i, 2);
            if (!player.until(parseMatch(args[i + 1]), number(args[i + 2]), false, false))
                fail("no " + args[i + 1] + " within " + args[i + 2] + " frames (at frame " + std::to_string(player.frames()) + ")");
            i += 3;
        } else if (step == "dig") {
            need(i, 3);
            const bool side = args[i + 1] == "side";
            if (!side && args[i + 1] != "down") fail("dig down or dig side, not " + args[i + 1]);
            if (!player.until(parseMatch(args[i + 2]), number(args[i + 3]), true, side))
                fail("digging brought no " + args[i + 2] + " within " + args[i + 3] + " frames");
            i += 4;
        } else if (step == "knock") {
            need(i, 1);
            player.knockAnything(number(args[i + 1]));
            i += 2;
        } else {
            fail("unknown step " + step);
        }
    }
    std::printf("frames %lld\n", player.frames());
    return 0;
}
