#pragma once
// A fresh headless engine per test, already inside its first frame: the clock reads 0 and every
// further frame adds 1000/60 ms, so "n frames after creation" means n * 16.7 ms.
#include <gtest/gtest.h>

#include "eng/backend.hpp"
#include "eng/engine.hpp"

namespace engine_time {

class HeadlessTest : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{}, eng::makeHeadlessBackend()};

    void SetUp() override { engine.runFrames(1); }
    void runFrames(int n) { engine.runFrames(n); }
};

}  // namespace engine_time
