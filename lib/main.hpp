#pragma once
// The game's start-up: models loaded in their order, globals set, the back key taken, the first
// scene entered. The binary calls start() once the engine exists, then runs the engine's loop.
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

/// Back to a fresh program: every module that keeps state from one engine to the next (the
/// database, the sound models, the session, the globals, the settings, capture and the dial), so
/// that tests and benchmarks can start the game again and again in one process.
void resetModules();

}  // namespace game
