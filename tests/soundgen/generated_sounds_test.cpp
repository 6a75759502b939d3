// The generated sound files, decoded the way the game decodes them (SDL_mixer): every file the
// game asks for is there, has a sensible length and level, and the music loops without a seam.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model/bgm.hpp"
#include "app/model/se.hpp"

namespace {

constexpr int kRate = 44100;

struct Decoded {
    std::vector<float> left, right;  // de-interleaved, -1..1
    double seconds() const { return static_cast<double>(left.size()) / kRate; }
};

class GeneratedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    static Decoded decode(const std::string& relative) {
        const std::string file = (std::filesystem::path(MIPOTAFU_ASSET_DIR) / relative).string();
        Decoded d;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            ADD_FAILURE() << file << ": " << Mix_GetError();
            return d;
        }
        const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
        const std::size_t frames = chunk->alen / 4;
        for (std::size_t i = 0; i < frames; ++i) {
            d.left.push_back(s[2 * i] / 32768.0f);
            d.right.push_back(s[2 * i + 1] / 32768.0f);
        }
        Mix_FreeChunk(chunk);
        return d;
    }
};

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
}

double rms(const std::vector<float>& v, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(v[i]) * v[i];
    return std::sqrt(sum / count);
}

// Longest a file may last: effects under a second, the tunes and voices a little longer.
double longestSeconds(const std::string& file) {
    if (file == "sound/se/pyu3.mp3") return 0.24;  // the sweat loop restarts it every 240 ms
    if (file == "sound/se/blackout_harp1.mp3") return 2.5;
    if (file.find("se_lose_") != std::string::npos) return 1.5;
    if (file.find("voice_") != std::string::npos) return 1.2;
    return 1.0;
}

TEST_F(GeneratedSounds, EveryEffectDecodesWithItsLengthAndLevel) {
    for (const auto& effect : app::model::se::LIST) {
        SCOPED_TRACE(effect.file);
        Decoded d = decode(effect.file);
        ASSERT_FALSE(d.left.empty());
        EXPECT_GE(d.seconds(), 0.05);
        EXPECT_LE(d.seconds(), longestSeconds(effect.file));
        EXPECT_GT(peak(d.left), 0.3f);   // clearly audible
        EXPECT_LT(peak(d.left), 0.99f);  // and never clipped
    }
}

TEST_F(GeneratedSounds, MusicIsAMinuteOfStereoThatLoopsWithoutASeam) {
    Decoded d = decode(app::model::bgm::TRACKS[0].file);
    ASSERT_GE(d.seconds(), 60.0);
    EXPECT_LT(std::max(peak(d.left), peak(d.right)), 0.99f);
    double sideEnergy = 0;
    for (std::size_t i = 0; i < d.left.size(); i += 7) sideEnergy += std::fabs(d.left[i] - d.right[i]);
    EXPECT_GT(sideEnergy / (d.left.size() / 7), 0.005) << "left and right are the same";

    // Encoder delay or padding left in the decoded file would put silence at either end.
    const std::size_t n = d.left.size(), edge = kRate / 50;
    EXPECT_GT(rms(d.left, 0, edge), 0.01);
    EXPECT_GT(rms(d.left, n - edge, edge), 0.01);

    // Across the loop point the wave moves no more than it does between neighbouring samples.
    for (const auto* channel : {&d.left, &d.right}) {
        const std::vector<float>& v = *channel;
        double local = 0;
        for (std::size_t i = n - 64; i < n - 1; ++i) local = std::max(local, double(std::fabs(v[i + 1] - v[i])));
        for (std::size_t i = 0; i < 63; ++i) local = std::max(local, double(std::fabs(v[i + 1] - v[i])));
        EXPECT_LE(std::fabs(v[0] - v[n - 1]), local * 1.5 + 0.002);
    }
}

}  // namespace
