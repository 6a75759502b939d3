// The continue offer: its countdown, the video behind the loading cover with the music handling,
// and the whole road from a fall to a rescue through the block manager.
#include "app/component/panel/continue.hpp"
#include "app/events.hpp"
#include "block_manager/play_fixture.hpp"
#include "panel_fixture.hpp"

namespace {

using namespace panels;
namespace continue_ = app::component::panel::continue_;
namespace ad = app::component::ad;
namespace bgm = app::model::bgm;
namespace manager = app::component::block::manager;

// Button centres on the screen: the panel sits at the centre (160, 240).
constexpr double kDeclineX = 80, kVideoX = 240, kButtonsY = 330;

class Continue : public PanelTest {
protected:
    std::shared_ptr<continue_::ContinuePanel> offer() {
        watch = startWatch();
        engine().timers().pause(watch);  // the hero watch pauses itself before it offers
        return continue_::create({*layer, 12, "level", watch});
    }
    // Holds a real timer only after offer() has run.
    eng::TimerId watch = eng::noTimer;
};

TEST_F(Continue, LeftAloneItCountsFiveToOneAndClosesAsIfDeclined) {
    // Started before the offer, so that there is something moving for the panel to freeze.
    startProbe();
    auto panel = offer();
    const double start = engine().now();
    struct Seen {
        int number;
        double atMs;
    };
    // The 5 is entered by hand, since it shows from the start and the frames run by sliderMoves()
    // below come before the loop looks.
    std::vector<Seen> seen = {{panel->digitNumber(), 0}};
    double firstScale = panel->digit() ? panel->digit()->xScale : 0, lastScale = 0, widestSwing = 0;
    EXPECT_FALSE(sliderMoves() || faller->y != 0) << "the world is frozen while the offer is open";
    // The limit of 7000 ms ends the loop even if the panel never closes.
    while (!panel->isClosing() && engine().now() - start < 7000) {
        // Number 0 means no digit is showing and is skipped; otherwise an entry is made only when
        // the number changes.
        if (panel->digitNumber() && (seen.empty() || seen.back().number != panel->digitNumber())) {
            seen.push_back({panel->digitNumber(), engine().now() - start});
        }
        if (panel->digit()) {
            lastScale = panel->digit()->xScale;
            widestSwing = std::max(widestSwing, std::abs(panel->digit()->rotation));
        }
        engine().runFrames(1);
    }
    ASSERT_EQ(seen.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].number, 5 - i);
        // The 5 is due at 0, the 4 after one DIGIT_MS, the 1 after four. The panel is looked at
        // once per frame, so two frames of delay are allowed.
        EXPECT_NEAR(seen[i].atMs, i * continue_::DIGIT_MS, 2 * eng::Engine::frameMs);
    }
    EXPECT_NEAR(engine().now() - start, 5000, 2 * eng::Engine::frameMs);
    EXPECT_DOUBLE_EQ(firstScale, 2);
    // The digit grows from 2 to 3, but the last look can come shortly before the end, hence the
    // tolerance.
    EXPECT_NEAR(lastScale, 3, 0.05);
    EXPECT_GT(widestSwing, 6);
    EXPECT_LE(widestSwing, 8);

    EXPECT_FALSE(engine().timers().isPaused(watch)) << "closing resumes the watch";
    // The watch runs again as soon as closing begins, while the world stays frozen until the panel
    // is gone.
    EXPECT_FALSE(probeMoves()) << "until the 300 ms fade is over";
    engine().runFor(300);
    EXPECT_TRUE(panel->isRemoved());
    EXPECT_TRUE(probeMoves());
}

TEST_F(Continue, TheVideoWaitsBehindTheCoverWithTheMusicSilentAndPaysOnTheFirstReport) {
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        // Each round needs its own fresh install, or the music setting and the trigger counts of
        // the first would reach into the second.
        boot();
        if (!musicOn) bgm::disable();
        ASSERT_EQ(musicPlaying(), musicOn);
        auto panel = offer();
        // Two digits are through and the third has been up for 300 ms, so the tap comes in the
        // middle of the 3.
        engine().runFor(2 * continue_::DIGIT_MS + 300);
        ASSERT_EQ(panel->digitNumber(), 3);

        tap(kVideoX, kButtonsY);
        EXPECT_TRUE(panel->retry);
        EXPECT_TRUE(ad::isWaiting());
        EXPECT_EQ(native().pendingVideos(), 1);
        EXPECT_FALSE(musicPlaying());
        EXPECT_EQ(bgm::isEnable(), musicOn) << "the switch is never written for the video";
        EXPECT_DOUBLE_EQ(audio().getVolume(0), continue_::VIDEO_VOLUME);

        engine().runFor(continue_::DIGIT_MS);
        EXPECT_EQ(panel->digit(), nullptr) << "the 3 finished growing and no digit followed";
        tap(kDeclineX, kButtonsY);
        EXPECT_FALSE(panel->isClosing()) << "the loading cover takes every tap";
        EXPECT_TRUE(engine().timers().isPaused(watch));

        native().fakeAdEvent({{"phase", "failed"}});  // a failed video still pays
        EXPECT_FALSE(ad::isWaiting());
        EXPECT_TRUE(panel->isClosing());
        EXPECT_EQ(triggers(app::events::COMPLETE_VIDEO), 1);
        EXPECT_DOUBLE_EQ(audio().getVolume(0), 1);
        // The music comes back only if the player had it on; the end of a video must not start it
        // otherwise.
        EXPECT_EQ(musicPlaying(), musicOn);
        EXPECT_FALSE(engine().timers().isPaused(watch));

        native().fakeAdEvent({{"phase", "closed"}});  // nothing pending: ignored
        EXPECT_EQ(triggers(app::events::COMPLETE_VIDEO), 1);
        engine().runFor(400);
        EXPECT_TRUE(panel->isRemoved());
        EXPECT_FALSE(engine().physics().isPaused());
    }
}

TEST_F(Continue, AProcessThatEndsDuringTheVideoKeepsThePlayersMusicSetting) {
    offer();
    engine().runFrames(2);
    tap(kVideoX, kButtonsY);
    ASSERT_TRUE(ad::isWaiting());
    // Ends the wait of the first run before the game starts again, since the new run begins with
    // no video pending.
    ad::reset();
    // Unlike boot(), this goes on with the same install, so launch() reads the saved settings. A
    // silence saved for the video would show up here as music switched off.
    game->relaunch();
    launch();
    EXPECT_TRUE(bgm::isEnable());
    EXPECT_TRUE(musicPlaying());
}

TEST_F(Continue, InTheSimulatorTheVideoPaysAtOnceWithoutACover) {
    // There is no video network on this device, so the tap itself pays and closes the panel, with
    // nothing to wait for.
    boot("desktop");
    auto panel = offer();
    engine().runFrames(2);
    tap(kVideoX, kButtonsY);
    EXPECT_FALSE(ad::isWaiting());
    EXPECT_EQ(native().pendingVideos(), 0);
    EXPECT_EQ(triggers(app::events::COMPLETE_VIDEO), 1);
    EXPECT_TRUE(panel->isClosing());
    EXPECT_TRUE(musicPlaying());
}

// The real road: the hero watch offers through the installed panel, the panel resumes it, and the
// block manager's observer turns a paid video into the witch's rescue.
class ContinuePlay : public PanelTest {
protected:
    void SetUp() override {
        // Has to come first: it resets the block manager and boots the game that the panel and the
        // hero factory are then set up for.
        PanelTest::SetUp();
        continue_::install();
        // Keeps each hero the manager asks for, so that a test can move it and count its failures.
        manager::setHeroFactory([this](eng::Group& group, int, bool) -> app::component::block::HeroPtr {
            hero = playtest::FakeHero::make(group, false);
            return hero;
        });
    }
    /// Plays from level 10 on until a fall is offered a continue; returns the panel.
    std::shared_ptr<continue_::ContinuePanel> fallUntilOffered() {
        // Not every fall is offered a continue, so up to fifty plays are tried, each on the next
        // level.
        for (int level = 10; level < 60; ++level) {
            if (hero) hero->removeSelf();
            // Forgets the earlier tries, whose failures would otherwise be counted by the test.
            engine().trace().clear();
            manager::init("level", level);
            manager::createBottom(*layer, 4);
            manager::createStar({.group = *layer, .isHard = false, .starList = {}, .charId = 1});
            manager::createWitch(*layer);
            manager::startGrumbo();
            manager::releaseGrumbo();
            engine().runFrames(1);
            // Places the hero low enough to count as fallen; the watch notices it in the next
            // frame.
            hero->place(160, 401);
            engine().runFrames(1);
            for (const auto& child : layer->children())
                if (auto panel = std::dynamic_pointer_cast<continue_::ContinuePanel>(child)) return panel;
        }
        // No level made an offer; the tests check for this before they use the panel.
        return nullptr;
    }
    // Asks the manager for its present timer each time instead of keeping an id from an earlier
    // play.
    bool watchPaused() { return engine().timers().isPaused(manager::state().timerId); }

    std::shared_ptr<playtest::FakeHero> hero;
};

TEST_F(ContinuePlay, DecliningLetsTheFallEndThePlayAtTheNextTick) {
    auto panel = fallUntilOffered();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->level(), manager::state().level.value_or(0));
    EXPECT_EQ(panel->watch(), manager::state().timerId);
    EXPECT_TRUE(watchPaused());
    EXPECT_TRUE(engine().physics().isPaused());

    // Declining does not end the play itself. It resumes the watch, which finds the hero still
    // down and reports the failure, once.
    tap(kDeclineX, kButtonsY);
    engine().runFrames(2);
    EXPECT_EQ(triggers(app::events::FAILURE), 1);
    EXPECT_EQ(hero->failures, 1);
}

TEST_F(ContinuePlay, AVideoPaidRescueHoldsTheHeroAndASecondFallFailsWithoutAnOffer) {
    auto panel = fallUntilOffered();
    ASSERT_TRUE(panel);
    tap(kVideoX, kButtonsY);
    // The report runs straight through to the rescue: the video is paid, the panel closes and the
    // observer starts the rescue, all before another frame.
    native().fakeAdEvent({{"phase", "closed"}});
    EXPECT_EQ(triggers(app::events::RESCUE), 1);
    // Closing has just resumed the watch. If it ran on, it would find the hero still down and fail
    // the play during the rescue.
    EXPECT_TRUE(watchPaused()) << "the rescue pauses the watch again";
    EXPECT_EQ(triggers(app::events::FAILURE), 0);

    engine().runFor(1000 + 5200 + 100);  // lifted, held, dropped by itself
    ASSERT_EQ(triggers(app::events::RESCUED), 1);
    EXPECT_FALSE(watchPaused());
    // A second fall in the same play: the watch now fails it directly, although a continue was
    // offered the first time.
    hero->place(160, 401);
    engine().runFrames(2);
    EXPECT_EQ(triggers(app::events::FAILURE), 1);
    int panels = 0;
    for (const auto& child : layer->children()) panels += std::dynamic_pointer_cast<continue_::ContinuePanel>(child) != nullptr;
    EXPECT_EQ(panels, 0) << "the first panel is gone and no second one was offered";
}

TEST_F(ContinuePlay, AVideoTheNetworkNeverAnswersIsDeclinedAfterThirtySeconds) {
    auto panel = fallUntilOffered();
    ASSERT_TRUE(panel);
    tap(kVideoX, kButtonsY);
    ASSERT_TRUE(ad::isWaiting());
    // Stops 500 ms short of the limit; the next step of 1000 ms ends about 500 ms past it, so the
    // limit is held from both sides.
    engine().runFor(ad::VIDEO_TIMEOUT_MS - 500);
    EXPECT_TRUE(ad::isWaiting()) << "the network still has time";
    EXPECT_EQ(triggers(app::events::FAILURE), 0);

    engine().runFor(1000);
    EXPECT_FALSE(ad::isWaiting()) << "the cover is gone";
    EXPECT_DOUBLE_EQ(audio().getVolume(0), 1);
    EXPECT_TRUE(musicPlaying());
    EXPECT_EQ(triggers(app::events::COMPLETE_VIDEO), 0);
    // Giving up on the video closes the panel like a decline, so the resumed watch finds the fall
    // and no rescue begins.
    EXPECT_EQ(triggers(app::events::FAILURE), 1) << "declined: the fall ends the play";

    native().fakeAdEvent({{"phase", "closed"}});  // too late to pay
    EXPECT_EQ(triggers(app::events::COMPLETE_VIDEO), 0);
    EXPECT_EQ(triggers(app::events::RESCUE), 0);
}

}  // namespace
