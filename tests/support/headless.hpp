#pragma once
// A fresh headless engine per test for the game's suites: the generated assets, its own data
// directory (removed afterwards), a fixed seed, and so a fresh game: no test leans on another.
#include <filesystem>
#include <memory>

#include "eng/backend.hpp"
#include "eng/engine.hpp"

namespace testsupport {

class Headless {
public:
    /// Builds the engine; `configure` may change the config first (size, seed, device), and
    /// `backend` makes another backend than the headless one (a window on SDL's offscreen video).
    explicit Headless(const std::function<void(eng::EngineConfig&)>& configure = {},
                      std::function<std::unique_ptr<eng::Backend>()> backend = {});
    ~Headless();
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    eng::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// Ends this engine and starts a new one on the same data directory: a second launch.
    eng::Engine& relaunch();

private:
    void build();
    std::function<void(eng::EngineConfig&)> configure_;
    std::function<std::unique_ptr<eng::Backend>()> backend_;
    std::filesystem::path dataDir_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testsupport
