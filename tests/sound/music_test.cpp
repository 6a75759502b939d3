// The background track on channel 1: start-up, repeated plays, switching off and on.
#include "sound_fixture.hpp"

namespace {

// The tests drive the bgm model through the fixture and judge it by the play records and volume of
// channel 1. A play that is refused or merged into a running one leaves no new record, so the
// record count tells a restart from a mere volume change.
constexpr int kMusic = 1;

TEST_F(SoundTest, StartUpPlaysMainLoopingWithAFadeIn) {
    launch();
    bgm::play("main", 0.3);
    auto plays = playsOn(kMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "BGM1");
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_EQ(plays[0].fadein, 200);
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 0.3);
    engine().runFor(120000);  // well past the track's length: it loops on
    EXPECT_TRUE(audio().isChannelPlaying(kMusic));
}

TEST_F(SoundTest, PlayingMainWhileItIsActiveChangesAtMostItsVolume) {
    launch();
    bgm::play("main", 0.3);
    engine().runFor(1000);
    bgm::play("main");
    // Without a volume argument the call keeps the 0.3 set earlier.
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 0.3);
    bgm::play("main", 0.6);
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 0.6);
    audio().pause(kMusic);  // paused still counts as active
    bgm::play("main");
    EXPECT_TRUE(audio().isChannelPaused(kMusic));
    EXPECT_EQ(playsOn(kMusic).size(), 1u);
}

TEST_F(SoundTest, MusicOffAtStartLeavesChannelOneAloneUntilSwitchedOn) {
    launch();
    bgm::disable();
    // The switch has to come back from the database here, as restart resets the model before
    // loading it again.
    restart();
    bgm::play("main", 0.3);
    EXPECT_TRUE(playsOn(kMusic).empty());
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 1.0);
    bgm::enable();
    EXPECT_EQ(playsOn(kMusic).size(), 1u);
    // The 0.3 passed while music was off was dropped, so the track starts at the channel's
    // untouched 1.0.
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 1.0);
}

TEST_F(SoundTest, SwitchingMusicOffStopsItAtOnceAndOnStartsItAgain) {
    launch();
    bgm::play("main", 0.3);
    bgm::disable();
    EXPECT_FALSE(audio().isChannelActive(kMusic));
    bgm::play("main");
    EXPECT_FALSE(audio().isChannelActive(kMusic));
    bgm::enable();
    EXPECT_TRUE(audio().isChannelPlaying(kMusic));
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 0.3);
    // The first play and the one made by enable count; the play call while switched off adds none.
    EXPECT_EQ(playsOn(kMusic).size(), 2u);
}

TEST_F(SoundTest, UnknownTrackPlaysNothing) {
    launch();
    bgm::play("title", 0.5);
    bgm::stop("title");
    EXPECT_TRUE(audio().played().empty());
    EXPECT_DOUBLE_EQ(audio().getVolume(kMusic), 1.0);
}

}  // namespace
