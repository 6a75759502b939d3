#pragma once
// The game's start-up: models loaded in their order, globals set, the back key taken, the first
// scene entered. The binary calls start() once the engine exists, then runs the engine's loop.
// The game's state lives with the engine (game.hpp): a new engine starts a new game.
#include <filesystem>

namespace eng {
class Engine;
}

namespace game {

struct LaunchOptions {
    std::filesystem::path settingsPath;  ///< empty: the settings file that travels with the assets
    bool inMemoryDatabase = false;       ///< keep nothing on disk (the autoplay bot)
};

/// Runs the start-up sequence; the first scene is entered within the first frames.
void start(eng::Engine& engine, const LaunchOptions& options);

}  // namespace game
