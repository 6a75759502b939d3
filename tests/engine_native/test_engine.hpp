#pragma once
// A fresh engine for one test: headless backend, data in a directory of its own.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "eng/backend.hpp"
#include "eng/engine.hpp"

namespace test {

/// A data directory named after the running test, emptied first.
inline std::filesystem::path freshDataDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / "mipotafu-tests" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// The engine runs on the headless backend; config.headless still picks how native services
/// behave (false: the desktop's dialog and files, without a window).
inline std::unique_ptr<eng::Engine> makeHeadlessEngine(eng::EngineConfig config = {}) {
    if (config.dataDir.empty()) config.dataDir = freshDataDir();
    return std::make_unique<eng::Engine>(std::move(config), eng::makeHeadlessBackend());
}

}  // namespace test
