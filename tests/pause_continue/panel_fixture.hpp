#pragma once
// A headless game with the stage's stand-ins: a view group with a layer in it, a moving probe (one
// transition and one falling body) to see whether the world is frozen, a stand-in hero watch, and
// scenes that only record how they were entered.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/component/ad.hpp"
#include "app/component/block/manager.hpp"
#include "app/datasource/local.hpp"
#include "app/model/bgm.hpp"
#include "app/model/se.hpp"
#include "app/view/names.hpp"
#include "eng/audio.hpp"
#include "eng/bus.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/physics.hpp"
#include "eng/scene.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"
#include "eng/transition.hpp"
#include "support/headless.hpp"

namespace panels {

namespace names = app::view::names;

struct Entered {
    std::string name;
    nlohmann::json params;
    double atMs = 0;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override {
        app::component::ad::reset();
        app::component::block::manager::reset();
        game.reset();
    }

    /// A fresh install; "android" or "ios" has a video network, "desktop" is the simulator.
    void boot(const std::string& device = "android", int pixelWidth = 320, int pixelHeight = 480) {
        app::component::ad::reset();
        app::component::block::manager::reset();
        game.reset();
        game = std::make_unique<testsupport::Headless>([=](eng::EngineConfig& c) {
            c.device = device;
            c.pixelWidth = pixelWidth;
            c.pixelHeight = pixelHeight;
        });
        launch();
    }
    /// What start-up does for these panels: sound models, the ad listener, the scenes.
    void launch() {
        app::datasource::local::load();
        app::model::bgm::load();
        app::model::se::load();
        app::component::ad::load();
        for (const char* name : {names::TOP, names::SELECT_STAGE, names::RESTART, names::STAGE})
            engine().scenes().registerScene(name, [] { return std::make_unique<eng::Scene>(); });
        engine().scenes().gotoScene(names::STAGE);
        engine().runFrames(1);
        view = engine().scenes().getScene(names::STAGE)->viewPtr();
        layer = eng::newGroup(*view);
        app::model::bgm::play("main", 0.3);
    }

    eng::Engine& engine() { return game->engine(); }
    eng::Native& native() { return engine().native(); }
    eng::Audio& audio() { return engine().audio(); }

    /// A rect sliding right over 1000 ms and a box falling under gravity.
    void startProbe() {
        slider = eng::newRect(*view, 0, 100, 10, 10);
        engine().transitions().to(slider, {{"x", 1000}}, {.time = 1000});
        faller = eng::newRect(*view, 300, 0, 10, 10);
        eng::FixtureDef box;
        box.shape = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
        engine().physics().addBody(*faller, eng::BodyType::dynamic, {box});
    }
    /// Whether the probe moves over the next frames.
    bool probeMoves() {
        const double x = slider->x, y = faller->y;
        engine().runFrames(3);
        return slider->x != x || faller->y != y;
    }
    bool sliderMoves() {
        const double x = slider->x;
        engine().runFrames(3);
        return slider->x != x;
    }

    /// A repeating 15 ms timer standing in for the hero watch; counts its ticks.
    eng::TimerId startWatch() {
        watchTicks = 0;
        return engine().timers().performWithDelay(15, [this](const eng::TimerEvent&) { ++watchTicks; }, 0);
    }

    /// A tap at a point of the content area, delivered in the next frame.
    void tap(double x, double y) {
        engine().input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, x, y);
        engine().runFrames(1);
    }

    /// Every scene change begun since the stage was entered.
    std::vector<Entered> entered() const {
        std::vector<Entered> out;
        for (const auto& line : game->engine().trace().linesOf("scene"))
            if (line["name"] != names::STAGE)
                out.push_back({line["name"], line["params"], (line["frame"].get<double>() - 1) * eng::Engine::frameMs});
        return out;
    }
    int triggers(const std::string& event) const {
        int n = 0;
        for (const auto& line : game->engine().trace().linesOf("event")) n += line.value("name", "") == event;
        return n;
    }
    bool musicPlaying() { return audio().isChannelPlaying(1); }

    /// Draws the screen into $MIPOTAFU_SHOTS (when set, to be looked at) or the data directory,
    /// named by the screen's pixel size, and returns the file.
    std::filesystem::path shot(const std::string& name) {
        const char* dir = std::getenv("MIPOTAFU_SHOTS");
        const std::filesystem::path folder = dir ? std::filesystem::path(dir) : game->dataDir();
        std::filesystem::create_directories(folder);
        const auto& s = engine().screen();
        auto file = folder / (name + "-" + std::to_string(s.pixelWidth) + "x" + std::to_string(s.pixelHeight) + ".png");
        EXPECT_TRUE(engine().screenshot(file));
        return file;
    }
    /// Red, green and blue of one pixel of a screenshot.
    static std::array<int, 3> pixel(const std::filesystem::path& file, int px, int py) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return {-1, -1, -1};
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const auto* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
        std::array<int, 3> rgb{p[0], p[1], p[2]};
        SDL_FreeSurface(s);
        return rgb;
    }

    std::unique_ptr<testsupport::Headless> game;
    std::shared_ptr<eng::Group> view, layer;
    std::shared_ptr<eng::Rect> slider, faller;
    int watchTicks = 0;
};

}  // namespace panels
