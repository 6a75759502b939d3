// Effects by name: every name reaches a decoded file, effects stay off the reserved channels,
// overlap, and unknown names or a switched-off model stay silent.
#include <filesystem>

#include "sound_fixture.hpp"

namespace {

TEST_F(SoundTest, EveryEffectNamePlaysItsGeneratedFile) {
    launch();
    for (const se::Effect& effect : se::LIST) {
        SCOPED_TRACE(effect.name);
        // Stopping frees the channels and clearing empties the record, so each name is judged by
        // its own single play.
        audio().stop();
        audio().clearPlayed();
        se::play(effect.name);
        ASSERT_EQ(audio().played().size(), 1u);
        // Sounds are recorded under the file name without folder or extension.
        EXPECT_EQ(audio().played()[0].name, std::filesystem::path(effect.file).stem().string());
        EXPECT_GT(audio().played()[0].channel, bgm::RESERVED_CHANNELS);
        EXPECT_EQ(audio().played()[0].loops, 0);
    }
}

TEST_F(SoundTest, EffectsOverlapOnFreeChannels) {
    launch();
    se::play("poko");
    // The same name twice must take a second channel rather than cut off the first sound.
    se::play("poko");
    auto plays = audio().played();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NE(plays[0].channel, plays[1].channel);
    EXPECT_TRUE(audio().isChannelPlaying(plays[0].channel));
    EXPECT_TRUE(audio().isChannelPlaying(plays[1].channel));
}

TEST_F(SoundTest, UnknownNamesAreSilent) {
    launch();
    // Names match by exact case: "tap" is an effect, "TAP" is not.
    for (const char* name : {"showPanel", "closePanel", "", "TAP", "fail6", "main"}) se::play(name);
    EXPECT_TRUE(audio().played().empty());
}

TEST_F(SoundTest, EffectsOffSilencesPlayButStopsNothing) {
    launch();
    se::play("success");
    const int channel = audio().played().at(0).channel;
    se::disable();
    EXPECT_TRUE(audio().isChannelPlaying(channel));
    se::play("tap");
    // Still only "success" in the record: the muted "tap" was dropped, not held back, so enabling
    // again and playing once brings the count to 2.
    EXPECT_EQ(audio().played().size(), 1u);
    se::enable();
    se::play("tap");
    EXPECT_EQ(audio().played().size(), 2u);
}

}  // namespace
