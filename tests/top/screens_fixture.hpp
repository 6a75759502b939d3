#pragma once
// A headless engine with the game's scenes registered, for the menu screens' suites: touches and
// taps a finger's way (each phase in its own frame), progress set up through the player model,
// and screenshots into $MIPOTAFU_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/common/globals.hpp"
#include "app/component/ui/rotationbtn.hpp"
#include "app/datasource/local.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/scenes.hpp"
#include "app/view/stage_links.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/scene.hpp"
#include "support/headless.hpp"

namespace screentest {

/// Stands in for the stage: remembers the parameters of every entry.
class StageStub : public eng::Scene {
public:
    explicit StageStub(std::vector<nlohmann::json>* entries) : entries_(entries) {}
    void show(eng::Phase phase, const nlohmann::json& params) override {
        if (phase == eng::Phase::will) entries_->push_back(params);
    }

private:
    std::vector<nlohmann::json>* entries_;
};

class ScreenTest : public ::testing::Test {
protected:
    /// A screen of w x h pixels (the content area letterboxed into it); a fresh engine and store
    /// each time, so a table of cases can start every case afresh.
    void start(int w = 320, int h = 480) {
        headless_.reset();
        app::component::ui::rotationbtn::reset();
        headless_ = std::make_unique<testsupport::Headless>([w, h](eng::EngineConfig& c) {
            c.pixelWidth = w;
            c.pixelHeight = h;
        });
        auto& g = app::common::globals();
        g.deviceW = g.screenW = engine().screen().visibleWidth();
        g.deviceH = g.screenH = engine().screen().visibleHeight();
        app::view::registerScenes(engine().scenes(), app::view::stage::tracedLinks());
        stageEntries.clear();
        engine().scenes().registerScene(app::view::names::STAGE,
                                        [this] { return std::make_unique<StageStub>(&stageEntries); });
    }
    void SetUp() override { start(); }
    void TearDown() override {
        headless_.reset();
        app::component::ui::rotationbtn::reset();
    }

    eng::Engine& engine() { return headless_->engine(); }
    template <class S>
    S& scene(const char* name) {
        auto* s = dynamic_cast<S*>(engine().scenes().getScene(name));
        EXPECT_NE(s, nullptr) << name;
        return *s;
    }
    std::string currentScene() { return engine().scenes().getSceneName("current"); }

    /// Enters a scene as the game does (a fade of 0 ms) and lets it settle for `settleMs`.
    void enter(const char* name, nlohmann::json params = nlohmann::json::object(), double settleMs = 1500) {
        eng::SceneOptions o;
        o.effect = "fade";
        o.time = 0;
        o.params = std::move(params);
        engine().scenes().gotoScene(name, o);
        engine().runFor(settleMs);
    }

    void touch(eng::TouchPhase phase, double x, double y) {
        engine().input().injectTouch(phase, 0, x, y);
        engine().runFrames(1);
    }
    void tap(double x, double y) {
        touch(eng::TouchPhase::began, x, y);
        touch(eng::TouchPhase::ended, x, y);
    }
    /// Root coordinates of an object's origin.
    static void whereIs(const eng::DisplayObject& o, double& x, double& y) {
        o.worldTransform().apply(0, 0, x, y);
        if (dynamic_cast<const eng::Group*>(&o) == nullptr) {
            o.worldTransform().apply(o.width() * o.anchorX, o.height() * o.anchorY, x, y);
        }
    }
    void tapOn(const eng::DisplayObject& o) {
        double x, y;
        whereIs(o, x, y);
        tap(x, y);
    }

    /// Levels 1..n cleared with one star each (the shells they pay are overwritten by `shells`).
    static void clearLevels(int n, long long shells = 0) {
        app::datasource::local::exec("BEGIN");  // one commit instead of one per level
        for (int level = 1; level <= n; ++level) app::model::user::saveLevelStar(level, 1);
        app::datasource::local::exec("COMMIT");
        app::model::user::point(shells);
    }

    /// Parameters of every entry into the stage, in order.
    std::vector<nlohmann::json> stageEntries;

    std::vector<eng::AlertInfo> alerts() { return engine().native().openAlerts(); }

    /// Saves a screenshot as <name>.png under $MIPOTAFU_SHOT_DIR; false when it is not set.
    bool shot(const std::string& name) {
        const char* dir = std::getenv("MIPOTAFU_SHOT_DIR");
        if (!dir) return false;
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(engine().screenshot(std::filesystem::path(dir) / (name + ".png")));
        return true;
    }

private:
    std::unique_ptr<testsupport::Headless> headless_;
};

}  // namespace screentest
