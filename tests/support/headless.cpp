/*
 * Runs a game engine for a test on a data folder of its own. The game's configuration is loaded
 * first, then the test settings, and the caller's function comes last, so it can override either.
 * A relaunch destroys the engine before building another on the same folder, so stored data
 * carries over.
 */
#include "support/headless.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "eng/backend.hpp"
#include "game_config.hpp"

namespace testsupport {
namespace {
// The process id keeps test processes running side by side apart, and the serial keeps apart
// several games in one test. Slashes in parameterised test names would otherwise create nested
// folders.
std::filesystem::path freshDir() {
    static std::atomic<int> serial{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() /
               ("mipotafu-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
}  // namespace

Headless::Headless(const std::function<void(eng::EngineConfig&)>& configure,
                   std::function<std::unique_ptr<eng::Backend>()> backend)
    : configure_(configure), backend_(std::move(backend)), dataDir_(freshDir()) {
    build();
}

// The engine goes before its folder is deleted, and the error code keeps a failed delete from
// throwing out of the destructor.
Headless::~Headless() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void Headless::build() {
    eng::EngineConfig config;
    game::configureEngine(config);
    config.headless = true;
    config.assetDir = MIPOTAFU_ASSET_DIR;
    config.dataDir = dataDir_;
    config.seed = 1;
    if (configure_) configure_(config);
    engine_ = std::make_unique<eng::Engine>(std::move(config), backend_ ? backend_() : eng::makeHeadlessBackend());
}

eng::Engine& Headless::relaunch() {
    engine_.reset();
    build();
    return *engine_;
}

}  // namespace testsupport
