#pragma once
// A fresh headless game for the screens after a play: the scenes registered, the sound effects
// loaded, and helpers to tap, to read which scenes were entered and which sounds played.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/component/capture.hpp"
#include "app/model/se.hpp"
#include "app/view/names.hpp"
#include "app/view/scenes.hpp"
#include "app/view/stage.hpp"
#include "app/view/stage_links.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"
#include "support/headless.hpp"

namespace screens {

struct Entered {
    std::string name;
    nlohmann::json params;
    double atMs = 0;  ///< when the change to it began
};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override {
        app::component::capture::reset();
        game.reset();
    }

    /// A fresh install on a screen of that many pixels; `window`: configured as in a window
    /// (captures read back over the next steps, work made ahead), on the headless backend.
    void boot(int pixelWidth = 320, int pixelHeight = 480, bool window = false) {
        app::component::capture::reset();
        game.reset();
        game = std::make_unique<testsupport::Headless>([=](eng::EngineConfig& c) {
            c.pixelWidth = pixelWidth;
            c.pixelHeight = pixelHeight;
            c.headless = !window;
        });
        app::model::se::load();
        app::view::registerScenes(engine().scenes(), app::view::stage::tracedLinks());
    }
    /// Stages entered from now on are built with the stand-in links as `change` leaves them.
    void linkStage(const std::function<void(app::view::stage::Links&)>& change) {
        auto links = app::view::stage::tracedLinks();
        change(links);
        engine().scenes().registerScene(app::view::names::STAGE, app::view::stage::factory(std::move(links)));
    }

    eng::Engine& engine() { return game->engine(); }
    void run(double ms) { engine().runFor(ms); }

    /// A tap at a point of the content area: touch down and up in one frame, then a frame more.
    void tap(double x, double y) {
        engine().input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, x, y);
        engine().runFrames(2);
    }

    void enter(const std::string& scene, nlohmann::json params, double fadeMs = 0) {
        engine().scenes().gotoScene(scene, {"fade", fadeMs, std::move(params)});
        engine().runFrames(2);
    }

    /// Every scene change begun so far, in order.
    std::vector<Entered> entered() const {
        std::vector<Entered> out;
        for (const auto& line : game->engine().trace().linesOf("scene"))
            out.push_back({line["name"], line["params"], (line["frame"].get<double>() - 1) * eng::Engine::frameMs});
        return out;
    }
    /// The last scene entered, or an empty record.
    Entered lastEntered() const {
        auto all = entered();
        return all.empty() ? Entered{} : all.back();
    }

    /// File stems of the sounds played so far.
    std::vector<std::string> played() {
        std::vector<std::string> out;
        for (const auto& p : engine().audio().played()) out.push_back(p.name);
        return out;
    }
    bool playedSound(const std::string& stem) {
        for (const auto& s : played())
            if (s == stem) return true;
        return false;
    }

    /// Writes a screenshot into $MIPOTAFU_SHOTS (when set) and returns whether one was written.
    bool shot(const std::string& name) {
        const char* dir = std::getenv("MIPOTAFU_SHOTS");
        if (!dir) return false;
        std::filesystem::create_directories(dir);
        const auto& s = engine().screen();
        return engine().screenshot(std::filesystem::path(dir) /
                                   (name + "-" + std::to_string(s.pixelWidth) + "x" + std::to_string(s.pixelHeight) + ".png"));
    }

    std::unique_ptr<testsupport::Headless> game;
};

}  // namespace screens
