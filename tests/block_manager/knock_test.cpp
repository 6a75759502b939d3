// Knocking blocks away: the score, the timing, the switch's stone, stones, and blocks that go early.
#include "app/component/block/info.hpp"
#include "play_fixture.hpp"

namespace {

using namespace playtest;
namespace info = app::component::block::info;

// Frame counts assume 60 frames a second and start at the frame the touch lands in.
constexpr int kScoreFrames = 12;   // 200 ms
constexpr int kToBackFrames = 14;  // 230 ms is due in the 14th frame
// One tick passes per frame, starting at the score. 1200 / 30 is 40, and the block is gone one
// tick after that.
constexpr int kDriftTicks = 41;    // 1200 ms of drift clock at 30 a tick

class Knock : public PlayTest {
protected:
    Knock() {
        manager::init("challenge");
        engine->physics().setGravity(0, 0);  // blocks stay where they are made
    }

    block::BlockPtr make(int id, double x = 138, double y = 264) {
        return manager::create({.id = id, .group = *stack, .backGroup = back.get(), .x = x, .y = y});
    }
    /// Touches the block's anchor cell (always part of the kind) and returns the frame it lands in.
    long long touch(const block::BlockPtr& b) {
        // The centre will not do as a target: kind 30 is an L whose centre falls on cell 9, which
        // it lacks. Kind 7 centred at (138, 264) is touched at (120, 246).
        const auto& kind = info::kind(b->kindId);
        touchBegan(b->x - kind.xOffset, b->y - kind.yOffset);
        // An injected touch is delivered by the next frame, so the frame returned is the zero
        // point for the timings.
        engine->runFrames(1);
        return engine->frame();
    }
    // Counts only walnuts on the stack now, so in a loop the earlier ones must have gone.
    int walnuts() const {
        int n = 0;
        for (auto& child : stack->children()) n += child->name == "kurumi";
        return n;
    }
};

TEST_F(Knock, ScoresTenPointsACellOnce200msAfterTheTouch) {
    // One, four and five cells, for 10, 40 and 50 points.
    for (int id : {1, 7, 26}) {
        // Without this, the counts and first frame below would include the previous kind's score.
        engine->trace().clear();
        auto b = make(id);
        const int cells = info::kind(id).cells();
        const long long touched = touch(b);
        EXPECT_EQ(walnuts(), 1) << "a walnut flies at the touch";
        touch(b);  // a second touch while it is being knocked does nothing
        // The second touch already used one frame, so this stops at frame 11 after the first, one
        // short of the score.
        engine->runFrames(kScoreFrames - 2);
        EXPECT_TRUE(events("get-score").empty());
        EXPECT_NE(b->body(), nullptr);
        engine->runFrames(1);
        ASSERT_EQ(events("get-score").size(), 1u) << "kind " << id;
        EXPECT_EQ(events("get-score")[0], nlohmann::json::array({10 * cells, cells}));
        EXPECT_EQ(firstFrameOf("get-score"), touched + kScoreFrames);
        EXPECT_EQ(b->body(), nullptr) << "the gap opens with the score";

        engine->runFrames(kToBackFrames - kScoreFrames - 1);
        EXPECT_EQ(b->parent(), stack.get());
        engine->runFrames(1);
        EXPECT_EQ(b->parent(), back.get()) << "behind the stack at 230 ms";

        // From frame 14 this runs 38 more to frame 52; the drift ends at 12 + 41 = 53.
        engine->runFrames(kScoreFrames + kDriftTicks - kToBackFrames - 1);
        EXPECT_FALSE(b->isRemoved());
        engine->runFrames(1);
        EXPECT_TRUE(b->isRemoved()) << "removed when its drift ends";
        EXPECT_EQ(events("get-score").size(), 1u);
    }
}

TEST_F(Knock, SwitchScoresNothingAndDropsAStoneAbout900msAfterTheTap) {
    auto sw = make(46);
    const long long touched = touch(sw);
    engine->runFrames(kScoreFrames);
    EXPECT_EQ(sw->body(), nullptr);
    EXPECT_EQ(timesPlayed("se_game_02"), 1) << "pafu";
    auto stones = [this] {
        int n = 0;
        for (auto& b : blocks()) n += b->isStone;
        return n;
    };
    // Ends at frame 52 after the tap, the last one without a stone.
    engine->runFrames(kDriftTicks - 1);
    EXPECT_EQ(stones(), 0);
    engine->runFrames(1);
    ASSERT_EQ(stones(), 1);
    EXPECT_EQ(engine->frame(), touched + kScoreFrames + kDriftTicks);  // about 0.88 s after the tap
    EXPECT_TRUE(events("get-score").empty());
    EXPECT_EQ(timesPlayed("stupid3"), 1);
    auto stone = blocks().back();
    EXPECT_TRUE(stone->kindId == 48 || stone->kindId == 49);
    EXPECT_DOUBLE_EQ(stone->xScale, 0.52);
    EXPECT_GE(stone->x, 61);
    EXPECT_LE(stone->x, 260);
    // The anchor cell starts at -100 whatever the kind: y is -100 for kind 48 and -64 for kind 49.
    // Zero gravity keeps it there.
    EXPECT_NEAR(stone->y, -100 + info::kind(stone->kindId).yOffset, 1e-3);
    EXPECT_NE(stone->body(), nullptr);
}

TEST_F(Knock, StonesIgnoreTouchesAndLetThemThrough) {
    int reachedBeneath = 0;
    // Lies on the back layer, beneath the stack, and covers the spot where the stones are touched.
    auto floor = eng::newRect(*back, 160, 240, 320, 480);
    floor->addTouchListener([&](const eng::TouchEvent& e) {
        reachedBeneath += e.phase == eng::TouchPhase::began;
        return true;
    });
    for (int id : {47, 48, 49}) {
        auto stone = make(id);
        touch(stone);
        // Runs past both the score and the move to the back, so a stone that had reacted would
        // show it.
        engine->runFrames(kToBackFrames + 1);
        EXPECT_NE(stone->body(), nullptr) << id;
        EXPECT_EQ(stone->parent(), stack.get()) << id;
        // The next stone is made at the same place and must not find this one there.
        stone->removeSelf();
    }
    EXPECT_EQ(reachedBeneath, 3);
    EXPECT_EQ(walnuts(), 0);
    EXPECT_TRUE(events("get-score").empty());
}

TEST_F(Knock, TimersOfABlockThatWentEarlyDoNothing) {
    struct Case {
        const char* what;
        int id;
        // Counted from the touch: 5 falls before the score, 13 between score and move, 22 during
        // the drift.
        int removeAfterFrames;
        bool wholeLayer;
    };
    const Case cases[] = {
        {"block removed before the score", 7, 5, false},
        {"stage left between score and move", 7, kScoreFrames + 1, true},
        {"switch removed while drifting", 46, kScoreFrames + 10, false},
    };
    for (const Case& c : cases) {
        // The second case removes the whole stack, so each case gets fresh layers.
        stack = eng::newGroup(engine->root());
        back->removeSelf();
        back = eng::newGroup(engine->root());
        engine->trace().clear();
        const size_t blocksBefore = state().blockList.size();
        auto b = make(c.id);
        touch(b);
        engine->runFrames(c.removeAfterFrames);
        // Already 1 in the second case, whose score precedes the removal; the other two have 0.
        const auto scoresBefore = events("get-score").size();
        if (c.wholeLayer) stack->removeSelf();
        else b->removeSelf();
        // 58 further frames outlast the 53 that a full knock takes, so each timer has had its
        // chance to fire.
        engine->runFrames(kScoreFrames + kDriftTicks + 5);
        EXPECT_EQ(events("get-score").size(), scoresBefore) << c.what;
        EXPECT_EQ(back->numChildren(), 0) << c.what;
        // Removed blocks may still be listed until this call. The variable b still holds the
        // block, so its entry must go because of the removal; a stone dropped late would leave the
        // count one too high.
        manager::cleanBlocks();
        EXPECT_EQ(state().blockList.size(), blocksBefore) << c.what << ": no stone, no entry left";
        EXPECT_TRUE(b->isRemoved()) << c.what;
    }
}

}  // namespace
