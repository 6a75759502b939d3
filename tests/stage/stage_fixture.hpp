#pragma once
// A fresh headless engine with the stage scene (and a stand-in result scene), a fixed seed, and
// helpers that play: enter a mode, knock blocks under the hero, read the bus and the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/component/block/block.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/manager.hpp"
#include "app/model/se.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/placeholder.hpp"
#include "app/view/stage.hpp"
#include "app/view/stage_links.hpp"
#include "app/view/stage_physics.hpp"
#include "eng/audio.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/physics.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"
#include "support/headless.hpp"

namespace stagetest {

namespace block = app::component::block;
namespace manager = app::component::block::manager;
namespace stage = app::view::stage;
namespace names = app::view::names;

struct Options {
    int pixelWidth = 320, pixelHeight = 480;
    std::uint64_t seed = 1;
};

class StageTest : public ::testing::Test {
protected:
    explicit StageTest(Options options = {})
        : headless_([options](eng::EngineConfig& c) {
              c.pixelWidth = options.pixelWidth;
              c.pixelHeight = options.pixelHeight;
              c.seed = options.seed;
          }) {
        manager::reset();
        app::model::se::load();
        app::model::user::init();
        auto& scenes = engine().scenes();
        scenes.registerScene(names::STAGE, stage::factory(stage::tracedLinks()));
        scenes.registerScene(names::RESULT, [] { return app::view::makePlaceholderScene("result"); });
    }
    ~StageTest() override { manager::reset(); }

    /// Stages entered from now on are built with the stand-in links as `change` leaves them.
    void linkStage(const std::function<void(stage::Links&)>& change) {
        auto links = stage::tracedLinks();
        change(links);
        engine().scenes().registerScene(names::STAGE, stage::factory(std::move(links)));
    }

    eng::Engine& engine() { return headless_.engine(); }

    /// Enters the stage with the record and runs until its first frame has been simulated.
    stage::StageScene& enter(const nlohmann::json& record) {
        engine().scenes().gotoScene(names::STAGE, {"", 0, record});
        engine().runFrames(2);
        auto* scene = dynamic_cast<stage::StageScene*>(engine().scenes().getScene(names::STAGE));
        if (!scene) throw std::runtime_error("the stage was not entered");
        return *scene;
    }
    stage::StageScene& scene() {
        return *dynamic_cast<stage::StageScene*>(engine().scenes().getScene(names::STAGE));
    }
    block::HeroPtr hero() { return block::alive(manager::state().grumbo); }

    /// Arguments of every trigger of a bus event so far.
    std::vector<nlohmann::json> events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : headless_trace().linesOf("event"))
            if (line.value("name", "") == name) out.push_back(line["args"]);
        return out;
    }
    /// Trace lines {"kind":"panel","name":name}.
    std::vector<nlohmann::json> panels(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : headless_trace().linesOf("panel"))
            if (line.value("name", "") == name) out.push_back(line);
        return out;
    }
    /// Parameters of every entry into the named scene.
    std::vector<nlohmann::json> entries(const std::string& sceneName) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : headless_trace().linesOf("scene"))
            if (line.value("name", "") == sceneName) out.push_back(line["params"]);
        return out;
    }
    int timesPlayed(const std::string& stem) {
        int n = 0;
        for (const auto& p : engine().audio().played()) n += p.name == stem;
        return n;
    }

    /// A touch beginning on the first block found just below the hero's torso; false if none.
    bool knockUnderTheHero() {
        auto h = hero();
        if (!h) return false;
        const double x = h->getBodyX(), y = h->getBodyPos();
        // Straight below first; beside, when a stone or a gap lies under the hero.
        for (double dx : {0, -14, 14, -32, 32, -50, 50})
            for (double dy : {20, 30, 40, 55, 70, 90}) {
                auto hits = engine().input().hitList(x + dx, y + dy, false);
                if (hits.empty() || !std::dynamic_pointer_cast<block::Block>(hits.front())) continue;
                engine().input().injectTouch(eng::TouchPhase::began, 0, x + dx, y + dy);
                engine().input().injectTouch(eng::TouchPhase::ended, 0, x + dx, y + dy);
                return true;
            }
        return false;
    }
    /// Digs under the hero every 250 ms until `done` holds or the time runs out; true when done.
    bool digUntil(const std::function<bool()>& done, double maxMs) {
        for (double t = 0; t < maxMs; t += 250) {
            knockUnderTheHero();
            engine().runFor(250);
            if (done()) return true;
        }
        return false;
    }
    /// A hero drifting towards an edge is given a sideways push back to the middle, so that a
    /// long dig goes on instead of ending in a fall.
    void steerToTheMiddle() {
        auto h = hero();
        if (!h || (h->getBodyX() >= 80 && h->getBodyX() <= 240)) return;
        const double vx = h->getBodyX() < 160 ? 60 : -60;
        for (const auto& part : h->children())
            if (eng::Body* body = part->body()) body->setLinearVelocity(vx, body->getLinearVelocity().second);
    }
    /// A tap on the empty background beside the stack (drops a hanging hero).
    void tapBackground() {
        engine().input().injectTouch(eng::TouchPhase::began, 0, 300, 470);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, 300, 470);
    }
    /// Adds every remaining set at once, as scrolling down the whole stack would.
    void forceAllSets() {
        while (scene().play().currentSet <= scene().play().setLimit) engine().bus().trigger("add-set");
    }

private:
    const eng::Trace& headless_trace() const { return const_cast<testsupport::Headless&>(headless_).engine().trace(); }
    testsupport::Headless headless_;
};

}  // namespace stagetest
