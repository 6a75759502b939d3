// The mixing path, on SDL's dummy device in real time: plays, seeks into a sound, and finishes.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "audio_fixture.hpp"

namespace {
using namespace audio_test;

void waitAndUpdate(eng::Audio& audio, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        audio.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(AudioMixer, PlaysSeeksAndReportsCompletionFromTheMainThread) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const auto dir = std::filesystem::temp_directory_path() / ("mipotafu-test-mixer-" + std::to_string(::getpid()));
    writeTones(dir);
    eng::Audio audio(false, dir.string());
    ASSERT_TRUE(audio.hasMixer());
    auto tone = audio.loadSound("sound/se/long.wav");
    EXPECT_FALSE(tone->decoded());  // decoded by its first play
    std::vector<bool> done;
    const int ch = audio.play(tone, {2, 1, 0, [&](const eng::AudioCompletion& e) { done.push_back(e.completed); }});
    ASSERT_EQ(ch, 2);
    EXPECT_TRUE(tone->decoded());
    EXPECT_TRUE(audio.isChannelPlaying(2));
    audio.setVolume(0.5, 2);
    audio.seekChannel(250, 2);  // the last 50 ms of this pass, then one whole pass
    waitAndUpdate(audio, 150);
    EXPECT_TRUE(audio.isChannelActive(2));
    waitAndUpdate(audio, 600);
    EXPECT_FALSE(audio.isChannelActive(2));
    EXPECT_EQ(done, std::vector<bool>{true});

    audio.play(tone, {3, -1});
    audio.pause(3);
    waitAndUpdate(audio, 50);
    EXPECT_TRUE(audio.isChannelPaused(3));
    audio.resume(3);
    audio.stop(3);
    EXPECT_FALSE(audio.isChannelActive(3));
    std::filesystem::remove_all(dir);
}

// A screen's sounds asked for ahead are decoded one an update, so that a long list never costs a
// frame all at once; what cannot be played is known at load, before any decoding.
TEST(AudioMixer, PreparedEffectsAreDecodedOneAnUpdate) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const auto dir = std::filesystem::temp_directory_path() / ("mipotafu-test-prepare-" + std::to_string(::getpid()));
    writeTones(dir);
    {
        eng::Audio audio(false, dir.string());
        ASSERT_TRUE(audio.hasMixer());
        testing::internal::CaptureStderr();
        auto broken = audio.loadSound("sound/se/broken.mp3");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(broken->loaded());
        EXPECT_NE(err.find("broken.mp3"), std::string::npos) << err;

        auto longTone = audio.loadSound("sound/se/long.wav"), shortTone = audio.loadSound("sound/se/short.wav");
        EXPECT_TRUE(longTone->loaded());
        EXPECT_NEAR(longTone->lengthMs(), 300, 5);  // known before decoding
        audio.prepare(longTone);
        audio.prepare(longTone);
        audio.prepare(broken);
        audio.prepare(shortTone);
        EXPECT_FALSE(longTone->decoded());
        audio.update();
        EXPECT_TRUE(longTone->decoded());
        EXPECT_FALSE(shortTone->decoded());
        audio.update();  // the second ask for the long tone costs no update of its own
        EXPECT_TRUE(shortTone->decoded());
        EXPECT_NEAR(shortTone->lengthMs(), 100, 1);
        EXPECT_EQ(audio.play(shortTone, {1}), 1);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
