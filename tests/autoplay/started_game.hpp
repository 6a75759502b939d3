#pragma once
// The game started headless as the binary starts it for the bot: no audio device (the look-ahead
// forks), an in-memory database, the tutorials read, so start-up ends on the top screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/component/ad.hpp"
#include "app/component/block/manager.hpp"
#include "app/datasource/local.hpp"
#include "app/view/names.hpp"
#include "autoplay/bot.hpp"
#include "autoplay/sight.hpp"
#include "eng/engine.hpp"
#include "eng/scene.hpp"
#include "main.hpp"
#include "support/headless.hpp"

namespace autoplaytest {

class StartedGame {
public:
    explicit StartedGame(std::uint64_t seed = 1)
        : headless_([seed](eng::EngineConfig& c) {
              c.seed = seed;
              c.audioDevice = false;
          }) {
        app::datasource::local::loadInMemory();
        autoplay::skipTutorials();
        game::start(engine(), game::LaunchOptions{{}, true});
    }

    eng::Engine& engine() { return headless_.engine(); }

    /// Steps until the condition holds, at most maxFrames; whether it came.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine().step();
        }
        return done();
    }

    /// From the top screen into a level, as the screens go, until its hero is on the stage.
    bool enterLevel(int level) {
        auto& scenes = engine().scenes();
        if (!stepUntil([&] { return scenes.getSceneName("current") == app::view::names::TOP && !scenes.isChanging(); }, 900)) return false;
        scenes.gotoScene(app::view::names::STAGE, {"fade", 300, nlohmann::json{{"mode", "level"}, {"level", level}}});
        return stepUntil([&] { return autoplay::stageScene(engine()) && !scenes.isChanging() && autoplay::hero(); }, 900);
    }

private:
    testsupport::Headless headless_;
};

}  // namespace autoplaytest
