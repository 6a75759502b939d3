#pragma once
// A fresh headless engine whose asset directory holds a few generated tones of known length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "eng/audio.hpp"
#include "eng/engine.hpp"
#include "support/headless.hpp"

namespace audio_test {

/// A mono 16-bit PCM WAV tone of the given length.
inline void writeTone(const std::filesystem::path& file, int ms) {
    const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(ms) / 1000, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16);
    u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
}

/// Writes the test sounds under dir: sound/se/short.wav (100 ms), long.wav (300 ms), broken.mp3.
inline void writeTones(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "sound" / "se");
    writeTone(dir / "sound" / "se" / "short.wav", 100);
    writeTone(dir / "sound" / "se" / "long.wav", 300);
    std::ofstream(dir / "sound" / "se" / "broken.mp3") << "not a sound at all";
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest()
        : harness([](eng::EngineConfig& config) {
              config.assetDir = config.dataDir / "assets";
              writeTones(config.assetDir);
          }),
          engine(&harness.engine()) {
        shortTone = audio().loadSound("sound/se/short.wav");
        longTone = audio().loadSound("sound/se/long.wav");
    }
    eng::Audio& audio() { return engine->audio(); }
    /// Frames of 1000/60 ms until at least ms have passed.
    void runMs(double ms) { engine->runFrames(static_cast<int>(std::ceil(ms * 60 / 1000))); }

    testsupport::Headless harness;
    eng::Engine* engine;
    eng::SoundPtr shortTone, longTone;
};

}  // namespace audio_test
