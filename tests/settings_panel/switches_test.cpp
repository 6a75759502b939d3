// The three switches show the owners' settings and write through at once.
#include "app/component/ui/switch.hpp"
#include "app/model/notify.hpp"
#include "setting_fixture.hpp"

namespace {

using namespace settingtest;
namespace bgm = app::model::bgm;
namespace se = app::model::se;
namespace notify = app::model::notify;
using app::component::ui::switch_::isOn;

// Checks that the panel's three switches agree with the settings held by bgm, se and notify
// through taps, reopening and a restart, and that the open panel blocks what lies beneath it.
// Shown is a snapshot of the three flags, taken by shownBy from the switches and by owners from
// the models, so each side can be compared whole with an expected value. The tests count on the
// fixture having loaded the models and started the music.
struct Shown {
    bool music, effect, notification;
    bool operator==(const Shown&) const = default;
};
Shown shownBy(const setting::SettingPanel& p) {
    return {isOn(*p.musicSwitch()), isOn(*p.effectSwitch()), isOn(*p.notificationSwitch())};
}
Shown owners() { return {bgm::isEnable(), se::isEnable(), notify::isEnable()}; }

class Switches : public SettingTest {};

TEST_F(Switches, AFreshInstallShowsAllOnAndEveryChangeSurvivesARestart) {
    auto panel = open();
    EXPECT_EQ(shownBy(*panel), (Shown{true, true, true}));

    tapOn(*panel->effectSwitch());
    tapOn(*panel->notificationSwitch());
    EXPECT_EQ(owners(), (Shown{true, false, false}));
    EXPECT_EQ(shownBy(*panel), (Shown{true, false, false}));

    tapOn(*panel->okButton());
    EXPECT_EQ(shownBy(*open()), (Shown{true, false, false})) << "reopened";

    relaunch();
    EXPECT_EQ(owners(), (Shown{true, false, false}));
    EXPECT_EQ(shownBy(*open()), (Shown{true, false, false})) << "after a restart";
}

TEST_F(Switches, MusicOffStopsTheTrackAtOnceAndOnPlaysItAgain) {
    auto panel = open();
    ASSERT_TRUE(musicPlaying());
    tapOn(*panel->musicSwitch());
    EXPECT_FALSE(musicPlaying());
    EXPECT_FALSE(bgm::isEnable());

    relaunch();
    bgm::play("main", 0.3);  // start-up's call is ignored while music is off
    EXPECT_FALSE(musicPlaying());
    panel = open();
    EXPECT_FALSE(isOn(*panel->musicSwitch()));
    tapOn(*panel->musicSwitch());
    EXPECT_TRUE(musicPlaying());
    EXPECT_TRUE(bgm::isEnable());
}

TEST_F(Switches, ThePanelTakesEveryTouchUntilOkSlidesItAway) {
    int beneath = 0;
    // Created before the panel and larger than the screen, so it lies beneath the panel everywhere
    // and counts any tap let through.
    auto under = eng::newRect(engine().root(), 160, 240, 852, 1136);
    under->addTapListener([&](const eng::TapEvent&) { return ++beneath, true; });
    auto panel = open();
    tap(10, 470);  // outside the panel's body
    EXPECT_EQ(beneath, 0);

    // Earlier sounds are cleared so that the count covers the two OK taps alone. The second lands
    // while the panel is sliding out and must stay silent.
    engine().audio().clearPlayed();
    tapOn(*panel->okButton());
    tapOn(*panel->okButton());  // already leaving
    int taps = 0;
    for (const auto& p : engine().audio().played()) taps += p.name == "se_menu_01";
    EXPECT_EQ(taps, 1);
    engine().runFor(setting::SLIDE_MS + 50);
    EXPECT_TRUE(panel->isRemoved());
    // The same point as before now reaches the rectangle, so the panel no longer takes touches
    // once it is removed.
    tap(10, 470);
    EXPECT_EQ(beneath, 1);
}

}  // namespace
