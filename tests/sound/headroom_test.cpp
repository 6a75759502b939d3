// The mix has headroom: no two of the game's sounds that start together reach full scale. The peaks
// bound every pair; the pairs most likely to clip are also mixed for real by SDL_mixer into SDL's disk
// audio driver, and the written samples are read back.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/model/bgm.hpp"
#include "app/model/se.hpp"

namespace {

namespace fs = std::filesystem;

int peakOf(const Sint16* s, std::size_t n) {
    int p = 0;
    for (std::size_t i = 0; i < n; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

class Headroom : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("mipotafu-headroom-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The disk driver writes the mixed output to a file, 1 ms a buffer instead of real time.
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIODELAY", "1", 1);
        open();
        for (const auto& effect : app::model::se::LIST) load(effect.file);
        load(app::model::bgm::TRACKS[0].file);
    }
    void TearDown() override {
        for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
        close();
        fs::remove_all(dir_);
    }

    void open() {
        ::setenv("SDL_DISKAUDIOFILE", (dir_ / "mix.raw").c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void close() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void load(const std::string& file) {
        if (chunks_.count(file)) return;
        Mix_Chunk* c = Mix_LoadWAV((fs::path(MIPOTAFU_ASSET_DIR) / file).c_str());
        ASSERT_NE(c, nullptr) << file << ": " << Mix_GetError();
        chunks_[file] = c;
    }
    int peak(const std::string& file) {
        const Mix_Chunk* c = chunks_.at(file);
        return peakOf(reinterpret_cast<const Sint16*>(c->abuf), c->alen / 2);
    }

    /// Starts both sounds in the same mixing pass, lets them play out, and returns the loudest sample
    /// the driver wrote.
    int mixTogether(const std::string& a, const std::string& b) {
        close();
        fs::remove(dir_ / "mix.raw");
        open();
        SDL_LockAudio();
        Mix_PlayChannel(-1, chunks_.at(a), 0);
        Mix_PlayChannel(-1, chunks_.at(b), 0);
        SDL_UnlockAudio();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Mix_Playing(-1) > 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(Mix_Playing(-1), 0) << a << " and " << b << " did not finish";
        close();
        std::ifstream in(dir_ / "mix.raw", std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int p = peakOf(reinterpret_cast<const Sint16*>(bytes.data()), bytes.size() / 2);
        open();
        return p;
    }

    fs::path dir_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

TEST_F(Headroom, NoTwoSoundsTogetherReachFullScale) {
    constexpr int full = 32767;
    std::vector<std::pair<int, std::string>> effects;
    for (const auto& effect : app::model::se::LIST) effects.emplace_back(peak(effect.file), effect.file);
    std::sort(effects.rbegin(), effects.rend());
    const auto& [loudest, first] = effects[0];
    const auto& [next, second] = effects[1];
    // A sum never peaks above the sum of the peaks, so the two loudest bound every pair.
    EXPECT_LT(loudest + next, full) << first << " and " << second;
    const std::string music = app::model::bgm::TRACKS[0].file;
    EXPECT_LT(loudest + 0.3 * peak(music), full) << first << " over the music at its volume";

    const std::string fall = "sound/se/fall02.mp3", success = "sound/se/blackout_harp1.mp3";
    for (const auto& [a, b] : {std::pair{fall, success}, std::pair{first, second}}) {
        const int mixed = mixTogether(a, b);
        EXPECT_GT(mixed, full / 8) << a << " and " << b << " were not heard";
        EXPECT_LT(mixed, full) << a << " and " << b << " clip";
    }
}

}  // namespace
