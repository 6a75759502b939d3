// The sweat loop: "ase" on channel 5 every tick while the hero sweats, silence within a tick after
// it stops, and nothing new while effects are off.
#include <filesystem>

#include "../storage/temp_dir.hpp"
#include "sound_fixture.hpp"

namespace {

constexpr int kSweat = se::ASE_CHANNEL;
// A repeating timer fires in the first frame at or after it is due and re-arms from there.
constexpr double kTickMs = 250;

TEST_F(SoundTest, SweatBlipRepeatsEveryTickUntilAseOff) {
    launch();
    engine().runFor(1000);
    EXPECT_TRUE(playsOn(kSweat).empty());  // nothing while the hero does not sweat
    se::aseOn();
    engine().runFor(4 * kTickMs);
    auto plays = playsOn(kSweat);
    ASSERT_EQ(plays.size(), 4u);
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].name, "pyu3");
        if (i > 0) {
            EXPECT_EQ(plays[i].frame - plays[i - 1].frame, 15);
        }
    }
    EXPECT_DOUBLE_EQ(audio().getVolume(kSweat), se::ASE_VOLUME);
    se::aseOff();
    engine().runFor(kTickMs);
    EXPECT_FALSE(audio().isChannelActive(kSweat));
    engine().runFor(2000);
    EXPECT_EQ(playsOn(kSweat).size(), 4u);
}

TEST_F(SoundTest, EffectsOffLetsTheBlipEndAndPlaysNoMore) {
    launch();
    se::aseOn();
    engine().runFor(300);  // the first tick comes 240 ms after load
    ASSERT_EQ(playsOn(kSweat).size(), 1u);
    se::disable();
    EXPECT_TRUE(audio().isChannelPlaying(kSweat));
    engine().runFor(2000);
    EXPECT_EQ(playsOn(kSweat).size(), 1u);
    se::enable();
    engine().runFor(kTickMs);
    EXPECT_EQ(playsOn(kSweat).size(), 2u);
}

// With a blip longer than the tick, the loop must restart it in place rather than play it again,
// and must stop it itself after aseOff.
class LongSweatBlipTest : public SoundTest {
protected:
    void SetUp() override {
        const std::filesystem::path assets = MIPOTAFU_ASSET_DIR;
        std::filesystem::copy(assets / "sound", dir.path() / "sound", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(assets / "sound/se/blackout_harp1.mp3", dir.path() / "sound/se/pyu3.mp3",
                                   std::filesystem::copy_options::overwrite_existing);
        boot([this](eng::EngineConfig& c) { c.assetDir = dir.path(); });
    }
    TempDir dir;
};

TEST_F(LongSweatBlipTest, RewindsAPlayingBlipAndStopsItWithinATick) {
    launch();
    se::aseOn();
    engine().runFor(4000);  // twice the blip's length: only rewinds keep it going
    EXPECT_EQ(playsOn(kSweat).size(), 1u);
    EXPECT_TRUE(audio().isChannelPlaying(kSweat));
    se::aseOff();
    engine().runFor(kTickMs);
    EXPECT_FALSE(audio().isChannelActive(kSweat));
}

}  // namespace
