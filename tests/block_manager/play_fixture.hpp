#pragma once
// A fresh headless engine with the stage's two layers, a stand-in hero, and readers for what the
// play announced on the bus and played on the speakers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/block/witch.hpp"
#include "app/datasource/local.hpp"
#include "app/model/se.hpp"
#include "eng/audio.hpp"
#include "eng/bus.hpp"
#include "eng/backend.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"

namespace playtest {

namespace block = app::component::block;
namespace manager = app::component::block::manager;

/// A hero of two boxes (torso and head), optionally with bodies, that counts what is asked of it.
/// Without bodies its torso stays exactly where a test puts it.
class FakeHero : public block::Hero {
public:
    std::shared_ptr<eng::Rect> torso, head;
    eng::Joint* rope = nullptr;
    int successes = 0, failures = 0;
    bool sweating = false;

    static std::shared_ptr<FakeHero> make(eng::Group& group, bool withBodies) {
        auto hero = std::make_shared<FakeHero>();
        group.insert(hero);
        hero->torso = eng::newRect(*hero, 0, 0, 20, 20);
        hero->head = eng::newRect(*hero, 0, -20, 14, 14);
        for (auto* part : {hero->torso.get(), hero->head.get()}) part->mark<block::Grumbo>();
        if (withBodies) {
            auto& physics = eng::current().physics();
            physics.addBody(*hero->torso, eng::BodyType::dynamic, {box(20, 20)});
            physics.addBody(*hero->head, eng::BodyType::dynamic, {box(14, 14)});
            physics.newPivotJoint(*hero->torso, *hero->head, 0, -12);
        }
        return hero;
    }

    void place(double x, double y) {
        const double dx = x - torso->x, dy = y - torso->y;
        setPos(dx, dy);
    }
    void setPos(double dx, double dy) override {
        for (auto* p : {torso.get(), head.get()}) p->x += dx, p->y += dy;
    }
    void setVelocity(double, double) override {
        for (auto* p : {torso.get(), head.get()})
            if (p->body()) p->body()->setLinearVelocity(0, 0);
    }
    void upPos(double dy) override {
        if (torso->isRemoved()) return;
        torso->y += dy;
        head->y += dy;
    }
    double getBodyPos() const override { return torso->y; }
    double getBodyX() const override { return torso->x; }
    double getHeadX() const override { return head->x; }
    void jointHeadWitch(block::Witch& witch) override {
        if (isRemoved()) return;
        if (head->body()) {
            rope = eng::current().physics().newRopeJoint(*head, witch, 0, 0, 0, 10, 120);
            if (!rope) return;
        }
        witch.jointed = true;
    }
    void removeJoint(block::Witch& witch) override {
        if (isRemoved()) return;
        if (rope) rope->removeSelf();
        rope = nullptr;
        witch.jointed = false;
    }
    void success() override { ++successes; }
    void failure() override { ++failures; }
    void showAse() override { sweating = true; }
    void hideAse() override { sweating = false; }

    static eng::FixtureDef box(double w, double h) {
        eng::FixtureDef def;
        def.density = 2;
        def.friction = 0.6;
        def.shape = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        return def;
    }
};

class PlayTest : public ::testing::Test {
protected:
    explicit PlayTest(int pixelHeight = 480, std::uint64_t seed = 7) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per process: checkouts testing side by side must not remove each other's saves.
        dataDir = std::filesystem::temp_directory_path() / "mipotafu-tests" / "block_play" /
                  (std::to_string(::getpid()) + "." + info->test_suite_name() + "." + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        app::datasource::local::reset();
        app::model::se::reset();
        app::common::resetGlobals();
        app::common::screen::reset();
        manager::reset();
        config.assetDir = MIPOTAFU_ASSET_DIR;
        config.dataDir = dataDir;
        config.pixelHeight = pixelHeight;
        config.seed = seed;
        startEngine();
    }
    /// A new engine (and layers) in place of the running one, as a new run of the program would have.
    void restartEngine() {
        hero.reset();
        back.reset();
        stack.reset();
        app::model::se::reset();
        app::datasource::local::reset();
        engine.reset();
        app::common::screen::reset();
        startEngine();
    }
    void startEngine() {
        engine = std::make_unique<eng::Engine>(config, eng::makeHeadlessBackend());
        app::model::se::load();
        back = eng::newGroup(engine->root());
        stack = eng::newGroup(engine->root());
        manager::setHeroFactory([this](eng::Group& group, int, bool) -> block::HeroPtr {
            hero = FakeHero::make(group, heroBodies);
            return hero;
        });
    }
    ~PlayTest() override {
        manager::reset();
        app::model::se::reset();
        app::datasource::local::reset();
        engine.reset();
        app::common::screen::reset();
        std::filesystem::remove_all(dataDir);
    }

    manager::State& state() { return manager::state(); }

    /// Triggers of a bus event so far, each as its argument list.
    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : engine->trace().linesOf("event"))
            if (line.value("name", "") == name) out.push_back(line["args"]);
        return out;
    }
    /// The frame of the first trigger of a bus event, or -1.
    long long firstFrameOf(const std::string& name) const {
        for (const auto& line : engine->trace().linesOf("event"))
            if (line.value("name", "") == name) return line["frame"].get<long long>();
        return -1;
    }
    /// How often the named sound effect was played.
    int timesPlayed(const std::string& stem) const {
        int n = 0;
        for (const auto& p : engine->audio().played()) n += p.name == stem;
        return n;
    }

    /// A touch that begins and ends at (x, y): a tap, delivered at the next frame.
    void tapAt(double x, double y) {
        engine->input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine->input().injectTouch(eng::TouchPhase::ended, 0, x, y);
    }
    void touchBegan(double x, double y) { engine->input().injectTouch(eng::TouchPhase::began, 0, x, y); }

    /// The live blocks of the play.
    std::vector<block::BlockPtr> blocks() {
        std::vector<block::BlockPtr> out;
        for (auto& w : state().blockList)
            if (auto b = block::alive(w)) out.push_back(b);
        return out;
    }

    /// A play as the stage sets it up, with the first three sets and the hill.
    void setUpPlay(const std::string& mode, std::optional<int> level, int blockKinds = 8) {
        manager::init(mode, level);
        manager::createBottom(*stack, 4);
        for (int set = 1; set <= 3; ++set)
            manager::createSet({.group = *stack, .backGroup = *back, .setId = set, .blockKinds = blockKinds});
    }

    std::filesystem::path dataDir;
    eng::EngineConfig config;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<eng::Group> back, stack;
    std::shared_ptr<FakeHero> hero;
    bool heroBodies = false;
};

}  // namespace playtest
