#pragma once
// A headless engine with both sound models loaded from its own database, and a way to restart the
// game on the same database.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/model/bgm.hpp"
#include "app/model/se.hpp"
#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "support/headless.hpp"

namespace bgm = app::model::bgm;
namespace se = app::model::se;

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { boot(); }
    void TearDown() override {
        bgm::reset();
        se::reset();
        game.reset();
    }

    /// A fresh install; `configure` may change the engine's config (its asset directory).
    void boot(const std::function<void(eng::EngineConfig&)>& configure = {}) {
        bgm::reset();
        se::reset();
        game.reset();  // one engine at a time
        game = std::make_unique<testsupport::Headless>(configure);
    }
    /// Loads both models as start-up does.
    void launch() {
        bgm::load();
        se::load();
    }
    /// Quits and starts the game again on the same database.
    void restart() {
        bgm::reset();
        se::reset();
        game->relaunch();
        launch();
    }

    eng::Engine& engine() { return game->engine(); }
    eng::Audio& audio() { return engine().audio(); }
    std::vector<eng::PlayRecord> playsOn(int channel) {
        std::vector<eng::PlayRecord> found;
        for (const auto& r : audio().played())
            if (r.channel == channel) found.push_back(r);
        return found;
    }

    std::unique_ptr<testsupport::Headless> game;
};
