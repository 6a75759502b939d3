// Channel bookkeeping on the headless clock: reservation, volumes, loops, stops, pauses, seeks.
#include <vector>

#include "audio_fixture.hpp"
#include "eng/trace.hpp"

namespace {
using namespace audio_test;

TEST_F(AudioTest, SoundsDecodeWithTheirLength) {
    ASSERT_TRUE(audio().hasMixer());
    EXPECT_TRUE(shortTone->loaded());
    EXPECT_EQ(shortTone->name(), "short");
    // The tone holds 2205 samples at 22050 Hz, exactly 100 ms; the margin is for rounding.
    EXPECT_NEAR(shortTone->lengthMs(), 100, 1);
    EXPECT_EQ(audio().loadSound("sound/se/short.wav"), shortTone);  // the same path shares the sound
    EXPECT_TRUE(audio().loadStream("sound/se/long.wav")->loaded());
}

TEST_F(AudioTest, PlayLogsAndTracesTheFileStem) {
    // Frames passed beforehand make the recorded frame differ from a zero default.
    engine->runFrames(3);
    const int channel = audio().play(longTone, {4, 2, 200});
    EXPECT_EQ(channel, 4);
    ASSERT_EQ(audio().played().size(), 1u);
    const eng::PlayRecord& rec = audio().played()[0];
    EXPECT_EQ(rec.name, "long");
    EXPECT_EQ(rec.channel, 4);
    EXPECT_EQ(rec.loops, 2);
    EXPECT_EQ(rec.fadein, 200);
    EXPECT_EQ(rec.frame, engine->frame());
    auto lines = engine->trace().linesOf("sound");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "long");
}

// A record of every sound played, kept for tests, used to grow through a whole session of the
// game (up to 20 000 records, most of a megabyte over two hours of play).
TEST_F(AudioTest, OnlyATestProgramKeepsAPlayLog) {
    // The default is static and read when an Audio is built, so it is put back right after the
    // constructor: game keeps no log, and later tests still get theirs.
    eng::Audio::keepPlayLogByDefault(false);
    eng::Audio game(true, engine->config().assetDir.string());
    eng::Audio::keepPlayLogByDefault(true);
    auto tone = game.loadSound("sound/se/short.wav");
    for (int i = 0; i < 3; ++i) EXPECT_GT(game.play(tone), 0);
    EXPECT_TRUE(game.played().empty());
    game.keepPlayLog(true);
    game.play(tone);
    EXPECT_EQ(game.played().size(), 1u);
}

TEST_F(AudioTest, FreeChannelsSkipTheReservedOnes) {
    // Channels 1 to 9 drop out of the automatic choice, so the first free one is 10.
    EXPECT_EQ(audio().reserveChannels(9), 9);
    EXPECT_EQ(audio().play(longTone), 10);
    EXPECT_EQ(audio().play(longTone), 11);
    EXPECT_EQ(audio().play(longTone, {1}), 1);  // reserved channels are still playable by number
    EXPECT_EQ(audio().play(longTone, {5}), 5);
    EXPECT_EQ(audio().play(shortTone), 12);

    // Nine frames, 150 ms, outlast the 100 ms tone but not the 300 ms ones on 10 and 11, so 12 is
    // again the lowest free unreserved channel.
    runMs(150);  // the short one on 12 ran out and frees its channel
    EXPECT_FALSE(audio().isChannelActive(12));
    EXPECT_EQ(audio().play(shortTone), 12);

    // No frame runs in this loop, so nothing ends and each play takes the next number.
    for (int n = 13; n <= audio().channelCount(); ++n) EXPECT_EQ(audio().play(longTone), n);
    EXPECT_EQ(audio().play(longTone), 0);  // every unreserved channel busy
    EXPECT_EQ(audio().play(longTone, {audio().channelCount() + 1}), 0);
    EXPECT_EQ(audio().play(nullptr), 0);
}

TEST_F(AudioTest, VolumesPerChannelAndMaster) {
    for (int ch : {0, 1, 5, 32}) EXPECT_DOUBLE_EQ(audio().getVolume(ch), 1) << ch;
    audio().setVolume(0.3, 1);
    // Without a channel this sets the master volume, read back as channel 0 and kept apart:
    // channel 1 still reads 0.3, not 0.15. Values outside 0 to 1 are clamped.
    audio().setVolume(0.5);
    EXPECT_DOUBLE_EQ(audio().getVolume(1), 0.3);
    EXPECT_DOUBLE_EQ(audio().getVolume(2), 1);
    EXPECT_DOUBLE_EQ(audio().getVolume(0), 0.5);
    audio().setVolume(1.7, 5);
    audio().setVolume(-0.2, 6);
    EXPECT_DOUBLE_EQ(audio().getVolume(5), 1);
    EXPECT_DOUBLE_EQ(audio().getVolume(6), 0);

    // A channel keeps its volume across plays and stops.
    audio().play(longTone, {1, -1});
    audio().stop(1);
    audio().play(longTone, {1});
    EXPECT_DOUBLE_EQ(audio().getVolume(1), 0.3);
}

// Loops count the extra passes: 0, 1 and 3 last 300, 600 and 1200 ms. Each window opens 20 ms
// before that end and closes 30 ms after it.
struct LoopCase {
    int loops;
    double stillOnAtMs, offByMs;  // of the 300 ms tone
};

class LoopTest : public AudioTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, ChannelRunsForEveryPassThenCompletes) {
    const LoopCase& c = GetParam();
    std::vector<eng::AudioCompletion> done;
    const int ch = audio().play(longTone, {0, c.loops, 0, [&](const eng::AudioCompletion& e) { done.push_back(e); }});
    // runMs rounds up to whole frames: 280 ms become 17 frames or 283.3 ms, and the 50 ms after it
    // 3 frames, ending at 333.3 ms.
    runMs(c.stillOnAtMs);
    EXPECT_TRUE(audio().isChannelPlaying(ch));
    EXPECT_TRUE(done.empty());
    runMs(c.offByMs - c.stillOnAtMs);
    EXPECT_FALSE(audio().isChannelActive(ch));
    // One completion for the whole play, not one per pass.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].channel, ch);
    EXPECT_TRUE(done[0].completed);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTest,
                         ::testing::Values(LoopCase{0, 280, 330}, LoopCase{1, 580, 630}, LoopCase{3, 1180, 1230}));

TEST_F(AudioTest, EndlessLoopRunsUntilStopped) {
    std::vector<eng::AudioCompletion> done;
    audio().play(shortTone, {1, -1, 200, [&](const eng::AudioCompletion& e) { done.push_back(e); }});
    audio().play(shortTone, {2, -1});
    runMs(2000);
    EXPECT_TRUE(audio().isChannelPlaying(1));
    audio().stop(1);
    EXPECT_FALSE(audio().isChannelActive(1));
    EXPECT_TRUE(audio().isChannelActive(2));
    // The channel is idle as soon as stop returns, but the callback is given one frame to arrive.
    engine->runFrames(1);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    audio().stop();  // 0: every channel
    EXPECT_FALSE(audio().isChannelActive(2));
}

TEST_F(AudioTest, PlayingOverABusyChannelEndsTheOldPlay) {
    std::vector<bool> first;
    audio().play(longTone, {3, -1, 0, [&](const eng::AudioCompletion& e) { first.push_back(e.completed); }});
    audio().play(shortTone, {3});
    engine->runFrames(1);
    EXPECT_EQ(first, std::vector<bool>{false});
    // With the frame above this makes nine frames, 150 ms: past 100 but well short of 300.
    runMs(120);
    EXPECT_FALSE(audio().isChannelActive(3));  // the short one's length, not the long one's
}

TEST_F(AudioTest, PausedChannelsHoldTheirPlace) {
    audio().play(longTone, {1});
    audio().play(longTone, {2});
    runMs(200);
    audio().pause(1);
    EXPECT_TRUE(audio().isChannelActive(1));
    EXPECT_FALSE(audio().isChannelPlaying(1));
    EXPECT_TRUE(audio().isChannelPaused(1));
    EXPECT_FALSE(audio().isChannelPaused(2));
    runMs(500);
    EXPECT_TRUE(audio().isChannelPaused(1));  // paused time does not count
    EXPECT_FALSE(audio().isChannelActive(2));
    audio().resume(1);
    EXPECT_TRUE(audio().isChannelPlaying(1));
    // 200 ms were played before the pause. Four frames bring that to 266.7 ms and four more to
    // 333.3 ms, past the end at 300.
    runMs(60);
    EXPECT_TRUE(audio().isChannelActive(1));
    runMs(60);
    EXPECT_FALSE(audio().isChannelActive(1));

    audio().play(longTone, {7});
    audio().pause(0);
    EXPECT_TRUE(audio().isChannelPaused(7));
    audio().resume(0);
    EXPECT_TRUE(audio().isChannelPlaying(7));
}

TEST_F(AudioTest, RewindKeepsAShortLoopAliveAndSeekMovesAhead) {
    // The sweat blip: rewound every 240 ms, a 300 ms sound never ends.
    audio().play(longTone, {5});
    // Each turn runs 15 frames, 250 ms, so without the rewind the tone would end during the second
    // turn.
    for (int tick = 0; tick < 8; ++tick) {
        runMs(240);
        ASSERT_TRUE(audio().isChannelPlaying(5)) << tick;
        audio().rewindChannel(5);
    }
    runMs(320);
    EXPECT_FALSE(audio().isChannelActive(5));

    audio().play(longTone, {6});
    // Seeking by sound needs no channel number; 50 ms remain, and the 5 frames run next last 83.3
    // ms.
    audio().seek(250, longTone);
    runMs(70);
    EXPECT_FALSE(audio().isChannelActive(6));

    audio().play(longTone, {6});
    runMs(200);
    audio().rewind(longTone);
    // Total playing time comes to 400 ms, so the tone is only alive because the rewind set it back
    // to its start.
    runMs(200);
    EXPECT_TRUE(audio().isChannelActive(6));
    audio().seekChannel(0, 9);  // idle channel: nothing happens
    EXPECT_FALSE(audio().isChannelActive(9));
}

}  // namespace
