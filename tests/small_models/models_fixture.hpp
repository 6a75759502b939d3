/*
 * Gives model tests a fresh engine and a clock that moves only when a test calls at(). SetUp fixes
 * the time zone and clears global state before the engine starts and the store loads; TearDown
 * undoes this so that nothing leaks into the next test.
 */
#pragma once
// A headless engine with its own data directory and store, in Japan's time zone, at a fixed moment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "../storage/temp_dir.hpp"
#include "app/common/globals.hpp"
#include "app/common/time.hpp"
#include "app/datasource/local.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"

// 2014-06-05 12:00:00 in Japan (UTC+9, no summer time).
inline constexpr app::common::time::Seconds kNoonJuneFifth = 1401937200;
inline constexpr app::common::time::Seconds kDay = 86400;

class ModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied because the setenv below may invalidate the pointer; an empty optional means TZ
        // was not set at all.
        if (tz) savedTz_ = tz;
        setenv("TZ", "JST-9", 1);
        tzset();
        app::common::resetGlobals();
        app::datasource::local::reset();
        eng::EngineConfig config;
        config.dataDir = dir.path();
        engine = std::make_unique<eng::Engine>(config, eng::makeHeadlessBackend());
        app::datasource::local::load();
        at(kNoonJuneFifth);
    }
    void TearDown() override {
        app::datasource::local::reset();
        engine.reset();
        // The clock function holds this fixture's address, so it has to go before the fixture
        // does.
        app::common::time::reset();
        app::common::resetGlobals();
        if (savedTz_) setenv("TZ", savedTz_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    void at(app::common::time::Seconds when) {
        now_ = when;
        // Reads now_ at each call, so later changes to it show at once.
        app::common::time::setClock([this] { return now_; });
    }
    app::common::time::Seconds now() const { return now_; }
    eng::Native& native() { return engine->native(); }

    TempDir dir;
    std::unique_ptr<eng::Engine> engine;

private:
    app::common::time::Seconds now_ = 0;
    std::optional<std::string> savedTz_;
};
