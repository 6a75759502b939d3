// Missing and unreadable files: one line naming the file, then silence that never breaks a caller.
#include <string>

#include "audio_fixture.hpp"

namespace {
using namespace audio_test;

// Counts newline characters, so a last line without one is not counted.
int countLines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

struct BadFileCase {
    const char* path;
    bool stream;
};

class BadFileTest : public AudioTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, SilentWithOneLineNamingTheFile) {
    const BadFileCase& c = GetParam();
    // Capturing spans load, reload, play, rewind and seek, so a second message from any of them
    // breaks the one-line check.
    testing::internal::CaptureStderr();
    eng::SoundPtr sound = c.stream ? audio().loadStream(c.path) : audio().loadSound(c.path);
    // A failed load is remembered too: the same path gives the same silent sound, even when it was
    // first asked for as a stream.
    eng::SoundPtr again = audio().loadSound(c.path);
    const int channel = audio().play(sound, {1});
    audio().rewind(sound);
    audio().seek(100, sound);
    engine->runFrames(2);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(sound->loaded());
    EXPECT_EQ(again, sound);
    EXPECT_EQ(channel, 0);
    EXPECT_FALSE(audio().isChannelActive(1));
    EXPECT_TRUE(audio().played().empty());
    EXPECT_EQ(countLines(err), 1) << err;
    EXPECT_NE(err.find(c.path), std::string::npos) << err;
}

// The tones written by the fixture include neither of the first two paths; broken.mp3 exists but
// holds plain text.
INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFileCase{"sound/se/nothing_here.mp3", false},
                                           BadFileCase{"sound/bgm/BGM_missing.mp3", true},
                                           BadFileCase{"sound/se/broken.mp3", false}));

}  // namespace
