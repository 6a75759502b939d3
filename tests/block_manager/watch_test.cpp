// The hero watch, driven tick by tick with a hero whose torso stays exactly where it is put.
#include "eng/timer.hpp"
#include "play_fixture.hpp"

namespace {

using namespace playtest;

class Watch : public PlayTest {
protected:
    // Begins a play from scratch and may be called repeatedly in one test. The old hero goes
    // first, then init drops the old watch, and only then are the hill and the new hero made.
    void startPlay(const std::string& mode, std::optional<int> level) {
        if (hero) hero->removeSelf();
        manager::init(mode, level);
        hill = manager::createBottom(*stack, 4);
        manager::createStar({.group = *stack, .isHard = false, .starList = {1, 2}, .charId = 1});
        engine->runFrames(1);  // the watch is first due in the second frame
        // Clears what the start itself traced, so that events() counts only what the test causes.
        engine->trace().clear();
    }
    /// One frame: the 15 ms watch samples once in every frame.
    void tick() { engine->runFrames(1); }
    // Reads the id from the state each time, so it speaks of the watch of the current play. To ask
    // about an earlier watch a test must keep its id, as the last test does.
    bool watchRuns() const { return engine->timers().isActive(manager::state().timerId); }
    bool watchPaused() const { return engine->timers().isPaused(manager::state().timerId); }

    block::GroundPtr hill;
};

TEST_F(Watch, CreateStarPlacesTheHeroAndMakesItFollowTheScrolling) {
    startPlay("level", 1);
    EXPECT_DOUBLE_EQ(hero->getBodyX(), 160);
    EXPECT_DOUBLE_EQ(hero->getBodyPos(), 180);
    EXPECT_EQ(state().grumbo.lock(), hero);
    EXPECT_TRUE(watchRuns());
    const auto samples = hero->preY.size();
    engine->runFrames(3);
    // The watch appends the torso height to preY on each run, so the length of preY tells how
    // often it ran.
    EXPECT_EQ(hero->preY.size(), samples + 3) << "one sample a frame";
    engine->bus().trigger("up", nlohmann::json::array({30}));
    EXPECT_DOUBLE_EQ(hero->getBodyPos(), 150);
}

TEST_F(Watch, EachTickScrollsPinchesOrEndsEarlyByWhereTheTorsoIs) {
    struct Case {
        double x, y;
        double scrolled;  // distance of "up", 0 for none
        int pinches;
        bool sweats;
    };
    // Scrolling needs a height above 200 and below 400, both ends excluded, and brings the torso
    // back to 200: at 250 it scrolls 50. Near the sides x decides: 28 still scrolls, 27 pinches
    // instead, 26 does neither. The right side mirrors this about 160, so 292, 293 and 294 behave
    // like 28, 27 and 26.
    const Case cases[] = {
        {160, 200, 0, 0, false},  {160, 400, 0, 0, false}, {160, 250, 50, 0, false},
        {160, 200.5, 0.5, 0, false}, {99, 210, 10, 0, true}, {221, 210, 10, 0, true},
        {28, 250, 50, 0, true},   {27, 250, 0, 1, true},   {26, 250, 0, 0, true},
        {25, 250, 0, 0, true},    {292, 250, 50, 0, true}, {293, 250, 0, 1, true},
        {294, 250, 0, 0, true},
    };
    // One play serves all cases. Together they scroll 170.5, which takes the hill from 730 to
    // 559.5, still clear of the height at which scrolling ends.
    startPlay("level", 1);
    for (const Case& c : cases) {
        engine->trace().clear();
        // The tally adds up over ticks, so it starts at 0 for each case.
        state().movedY = 0;
        hero->place(c.x, c.y);
        tick();
        const auto ups = events("up");
        SCOPED_TRACE(testing::Message() << "torso at (" << c.x << ", " << c.y << ")");
        if (c.scrolled > 0) {
            ASSERT_EQ(ups.size(), 1u);
            EXPECT_DOUBLE_EQ(ups[0][0].get<double>(), c.scrolled);
            EXPECT_DOUBLE_EQ(hero->getBodyPos(), 200) << "scrolled back to the line";
        } else {
            EXPECT_TRUE(ups.empty());
            EXPECT_DOUBLE_EQ(hero->getBodyPos(), c.y);
        }
        // The tally falls as the stack rises. Where nothing scrolled this compares with -0.0,
        // which equals 0.
        EXPECT_DOUBLE_EQ(state().movedY, -c.scrolled);
        EXPECT_EQ(events("pinch").size(), static_cast<size_t>(c.pinches));
        EXPECT_EQ(hero->sweating, c.sweats);
        EXPECT_TRUE(events("failure").empty());
    }
    // The pinch fires on every tick the torso stays in the band.
    engine->trace().clear();
    hero->place(27, 250);
    for (int i = 0; i < 5; ++i) tick();
    EXPECT_EQ(events("pinch").size(), 5u);
}

TEST_F(Watch, ScrollingStopsOnceTheHillHasRisenToTheGroundLimit) {
    startPlay("level", 1);
    // The limit is 452 and counts as reached at exactly that height; half a pixel lower on the
    // screen the event is still sent.
    for (double hillY : {452.0, 452.5}) {
        engine->trace().clear();
        state().movedY = 0;
        hill->y = hillY;
        hero->place(160, 260);
        tick();
        EXPECT_DOUBLE_EQ(state().movedY, -60) << "the tally runs on either way";
        EXPECT_EQ(events("up").size(), hillY > 452 ? 1u : 0u) << hillY;
    }
}

TEST_F(Watch, LandsAfterSixtyEqualSamplesOnlyOnceTheHillWasTouched) {
    startPlay("level", 1);
    // With the hill at the limit nothing scrolls, so the torso keeps its height and the samples
    // stay equal.
    hill->y = 452;
    hero->place(160, 300.4);
    for (int i = 0; i < 100; ++i) tick();
    EXPECT_TRUE(events("success").empty()) << "never touched the hill";

    // Set by hand in place of the collision that a hero part touching the hill would cause.
    state().canSuccess = true;
    hero->place(160, 320.2);  // a new whole-pixel height: the count starts again
    for (int i = 0; i < 59; ++i) tick();
    EXPECT_TRUE(events("success").empty()) << "59 samples";
    tick();
    ASSERT_EQ(events("success").size(), 1u);
    EXPECT_EQ(hero->successes, 1);
    EXPECT_FALSE(watchRuns());
    EXPECT_FALSE(hero->sweating);
}

// Seen in a level play: the hero slid down the hill's slope beside the stack and lay there, its
// torso beyond the edge, neither landing nor falling, and the play never ended.
TEST_F(Watch, LandsAtRestOnTheHillBeyondAnEdge) {
    // Under the left edge, in the pinch band, and beyond the right edge: places where the watch
    // would not scroll.
    for (const double x : {20.0, 27.0, 300.0}) {
        SCOPED_TRACE(testing::Message() << "torso at x " << x);
        startPlay("level", 1);
        hill->y = 452;
        hero->place(x, 310.7);
        for (int i = 0; i < 100; ++i) tick();
        EXPECT_TRUE(events("success").empty()) << "never touched the hill";
        state().canSuccess = true;
        // The height has not changed, so the 100 samples taken before the touch still count and
        // success comes without sixty new ones. The loop runs on after it, which shows that
        // success is sent just once.
        for (int i = 0; i < 59; ++i) tick();
        EXPECT_EQ(events("success").size(), 1u);
        EXPECT_FALSE(watchRuns());
    }
}

// A hero lying on an anpan that rests on the hill never touches the hill itself, yet comes no
// lower: it has landed. On an anpan held up by anything else it has not.
TEST_F(Watch, LandsAtRestOnABodyThatRestsOnTheHill) {
    for (const bool anpanOnHill : {true, false}) {
        SCOPED_TRACE(anpanOnHill ? "anpan on the hill" : "anpan on a shelf");
        // Set before startPlay, which makes the hero: here it has to fall and come to rest instead
        // of staying where it is put.
        heroBodies = true;
        startPlay("level", 1);
        hill->y = 420;  // flat top at 366.5, clear of the fall line and of scrolling
        const double hillTop = 420 - 107 * 0.5;
        if (!anpanOnHill) {
            // The shelf is centred at 341.5 and 10 high, so its lower side is at 346.5, 20 above
            // the hill top. The anpan lies on it without reaching the hill.
            auto shelf = eng::newRect(*stack, 160, hillTop - 25, 120, 10);
            engine->physics().addBody(*shelf, eng::BodyType::static_, {});
        }
        manager::create({.id = 47, .group = *stack, .x = 151, .y = hillTop - 90});
        hero->place(160, hillTop - 150);
        // Stops at the first success. On the shelf none may come, so all 240 frames run.
        for (int i = 0; i < 240 && events("success").empty(); ++i) tick();
        EXPECT_FALSE(state().canSuccess) << "the hero itself never touched the hill";
        EXPECT_LT(hero->getBodyPos(), hillTop - 36) << "the hero lies on the anpan";
        EXPECT_EQ(events("success").size(), anpanOnHill ? 1u : 0u);
        engine->trace().clear();
    }
}

TEST_F(Watch, FallsBelowTheLineFailWhereNoContinueIsOffered) {
    struct Case {
        std::string mode;
        std::optional<int> level;
    };
    for (const Case& c : {Case{"level", 1}, Case{"level", 9}, Case{"challenge", std::nullopt},
                          Case{"timeattack", std::nullopt} /* no witch to rescue */}) {
        startPlay(c.mode, c.level);
        // Just past the fall line; at exactly 400 nothing happens, as the case table of the tick
        // test shows.
        hero->place(160, 400.01);
        tick();
        SCOPED_TRACE(c.mode + " " + std::to_string(c.level.value_or(0)));
        EXPECT_EQ(events("failure").size(), 1u);
        EXPECT_EQ(hero->failures, 1);
        EXPECT_FALSE(watchRuns());
        const auto samples = hero->preY.size();
        engine->runFrames(5);
        EXPECT_EQ(hero->preY.size(), samples) << "the watch has stopped";
    }
}

TEST_F(Watch, FromLevelTenOneFallInThreeIsOfferedAContinueOncePerPlay) {
    int offers = 0, failures = 0;
    eng::Group* offeredGroup = nullptr;
    // Takes the place of the continue panel, so the test can count the offers and check what is
    // passed on.
    manager::setContinueOffer([&](eng::Group& group, int level, std::string mode, eng::TimerId watch) {
        offeredGroup = &group;
        EXPECT_GE(level, 10);
        EXPECT_EQ(mode, "level");
        EXPECT_EQ(watch, manager::state().timerId);
        ++offers;
    });
    constexpr int kPlays = 300;
    for (int play = 0; play < kPlays; ++play) {
        // Goes through levels 10 to 59 in turn, six times over.
        startPlay("level", 10 + play % 50);
        hero->place(160, 401);
        tick();
        // No offer was made for this fall, so the play is over at once.
        if (!events("failure").empty()) {
            ++failures;
            continue;
        }
        ASSERT_EQ(offeredGroup, stack.get());
        EXPECT_TRUE(state().shownPanel);
        EXPECT_TRUE(watchPaused());
        // The continue panel resumes the watch; a second fall in the same play is never offered.
        engine->timers().resume(state().timerId);
        for (int i = 0; i < 10 && events("failure").empty(); ++i) tick();
        EXPECT_EQ(events("failure").size(), 1u);
    }
    EXPECT_EQ(offers + failures, kPlays);
    // About 100 offers are expected from 300 plays, and 71 to 129 are accepted. The standard
    // deviation is about 8, so a fair one in three rarely falls outside.
    EXPECT_GT(offers, kPlays / 3 - 30);
    EXPECT_LT(offers, kPlays / 3 + 30);
}

TEST_F(Watch, WithoutAContinuePanelTheOfferIsTracedAndTheWatchWaits) {
    // An offer comes by chance, so plays are repeated until one is traced. With one chance in
    // three, 30 plays without an offer happen about once in 190,000 runs. The condition is checked
    // before startPlay clears the trace, so the offer's line survives the loop.
    for (int level = 10; level < 40 && engine->trace().linesOf("continue-offer").empty(); ++level) {
        startPlay("level", level);
        hero->place(160, 450);
        tick();
    }
    const auto offers = engine->trace().linesOf("continue-offer");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]["mode"], "level");
    EXPECT_TRUE(watchPaused());
    EXPECT_TRUE(events("failure").empty());
}

TEST_F(Watch, StopsWhenTheHeroGoesOrTheManagerSaysSo) {
    startPlay("level", 1);
    const eng::TimerId first = state().timerId;
    hero->removeSelf();
    engine->runFrames(2);
    EXPECT_FALSE(engine->timers().isActive(first)) << "cancels itself once the hero is gone";

    // The hero has been removed already; forgetting it keeps startPlay from removing it a second
    // time.
    hero = nullptr;
    startPlay("level", 1);
    const eng::TimerId second = state().timerId;
    manager::cancelTimer();
    EXPECT_FALSE(engine->timers().isActive(second));
    // The id is reset along with the timer, so a stale id cannot be mistaken for a running watch.
    EXPECT_EQ(state().timerId, eng::noTimer);

    startPlay("level", 1);
    const eng::TimerId running = state().timerId;
    manager::init("level", 2);
    EXPECT_FALSE(engine->timers().isActive(running)) << "a new play cancels the old watch";
    EXPECT_EQ(state().grumbo.lock(), nullptr);
}

}  // namespace
