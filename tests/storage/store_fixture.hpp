#pragma once
// The game's store opened for a test: on a fresh directory in a running game, or as a launch of
// the game opens it from its documents directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/datasource/local.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "support/headless.hpp"
#include "temp_dir.hpp"

/// The store loaded from a fresh directory, in a running headless game.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::datasource::local::reset();
        app::datasource::local::loadFrom(dir.path());
    }
    void TearDown() override { app::datasource::local::reset(); }
    testsupport::Headless game;  // the store belongs to a running game
    TempDir dir;
};

/// A store that each test launches itself, with an engine of its own for each launch.
class LaunchedStore : public ::testing::Test {
protected:
    void SetUp() override { app::datasource::local::reset(); }
    void TearDown() override {
        app::datasource::local::reset();
        engine.reset();
    }

    // Launches the game's store in a headless engine whose documents directory is given.
    void launch(const std::filesystem::path& documents) {
        app::datasource::local::reset();
        engine.reset();
        eng::EngineConfig config;
        config.dataDir = documents;
        engine = std::make_unique<eng::Engine>(config, eng::makeHeadlessBackend());
        app::datasource::local::load();
    }

    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
};

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
