// A stack left alone stays standing: the deepest time attack stack for two minutes of game time (every
// level's stack: standing_test.cpp), and the keeping of the stack that makes it possible (only the part
// near the screen is simulated, and what has gone leaves nothing behind).
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;

class Stability : public StageTest {
protected:
    struct Probe {
        std::weak_ptr<block::Block> block;
        double x, y;
    };
    /// Every block that still has its body, where it is now.
    std::vector<Probe> probe() {
        std::vector<Probe> out;
        for (const auto& w : manager::state().blockList)
            if (auto b = block::alive(w); b && b->body()) out.push_back({b, b->x, b->y});
        return out;
    }
    /// The largest distance a probed block has moved, scrolling taken out; removed ones count as lost.
    double worstMove(const std::vector<Probe>& probes, int& lost) const {
        double worst = 0;
        lost = 0;
        for (const auto& p : probes) {
            auto b = block::alive(p.block);
            if (!b) {
                ++lost;
                continue;
            }
            worst = std::max(worst, std::hypot(b->x - p.x, b->y + scrolled_ - p.y));
        }
        return worst;
    }
    /// Scrolls the stack as the hero watch would, a few units a frame, until the hill has risen
    /// to where scrolling stops.
    void scrollToTheBottom() {
        while (auto hill = block::alive(manager::state().bottom)) {
            if (hill->y <= 452) break;
            manager::state().movedY -= 4;
            engine().bus().trigger("up", nlohmann::json::array({4}));
            engine().runFrames(1);
        }
    }
    void countScrolling() {
        engine().bus().observe("up", [this](const eng::Bus::Args& a) { scrolled_ += a[0].get<double>(); });
    }
    double scrolled_ = 0;
};

TEST_F(Stability, TheDeepestTimeAttackStackStandsForTwoMinutes) {
    auto& s = enter({{"mode", "timeattack"}});
    engine().runFor(1000);
    // The stack alone: the hero would follow the scrolling up and out of the picture.
    hero()->removeSelf();
    scrollToTheBottom();
    ASSERT_EQ(s.play().currentSet, 31) << "all 30 sets built";
    engine().runFor(2000);
    countScrolling();
    const auto probes = probe();
    ASSERT_GT(probes.size(), 30u);
    engine().runFor(120000);
    int lost = 0;
    EXPECT_LT(worstMove(probes, lost), 3);
    EXPECT_EQ(lost, 0);
}

// What was played before leaves nothing behind in the physics: a level entered after another plays
// exactly as it does entered first (Box2D's contact order would otherwise carry the old play's history).
TEST_F(Stability, ALevelPlaysTheSameWhateverWasPlayedBeforeIt) {
    auto picture = [this](int level) {
        enter({{"mode", "level"}, {"level", level}});
        engine().runFor(4000);
        std::vector<double> out;
        for (const auto& w : manager::state().blockList)
            if (auto b = block::alive(w)) out.insert(out.end(), {b->x, b->y, b->rotation});
        if (auto h = hero()) out.insert(out.end(), {h->getBodyX(), h->getBodyPos()});
        return out;
    };
    const auto first = picture(39);
    picture(38);
    EXPECT_EQ(picture(39), first);
}

// A block that falls off the stack while the hero watch is paused (a continue on offer) or over is
// still taken away once it is far below, instead of falling for ever.
TEST_F(Stability, ABlockFallenFarBelowGoesWhileTheWatchIsPaused) {
    enter({{"mode", "level"}, {"level", 12}});
    engine().runFor(500);
    engine().timers().pause(manager::state().timerId);
    std::shared_ptr<block::Block> falling;
    for (const auto& w : manager::state().blockList)
        if (auto b = block::alive(w); b && b->body()) falling = b;
    ASSERT_TRUE(falling);
    falling->x = 160;  // over the middle of the stack, out of sight far below it
    falling->y = manager::CLEAN_BELOW_Y + 100;
    engine().runFor(300);
    EXPECT_TRUE(falling->isRemoved());
}

// Below the screen blocks wait as static bodies until they come within reach; far above it they go.
TEST_F(Stability, OnlyThePartOfTheStackNearTheScreenIsSimulated) {
    enter({{"mode", "challenge"}});
    const auto& tuning = stage::stackTuning();
    const double frozenFrom = 480 + tuning.freezeBelow, droppedAbove = -tuning.dropAbove;
    auto check = [&](const char* when) {
        int frozen = 0, live = 0;
        for (const auto& w : manager::state().blockList) {
            auto b = block::alive(w);
            if (!b || !b->body()) continue;
            EXPECT_GE(b->y, droppedAbove - 1) << when;
            if (std::abs(b->y - frozenFrom) < 2) continue;  // decided a step ago, before the last move
            const bool isStatic = b->body()->bodyType() == eng::BodyType::static_;
            EXPECT_EQ(isStatic, b->y > frozenFrom) << when << ": block at y " << b->y;
            (isStatic ? frozen : live) += 1;
        }
        return std::make_pair(frozen, live);
    };
    const auto [frozenAtStart, liveAtStart] = check("at the start");
    EXPECT_GT(frozenAtStart, 0) << "the third set reaches below the screen";
    EXPECT_GT(liveAtStart, 0);
    hero()->removeSelf();
    for (int i = 0; i < 150 * 20; ++i) {  // twenty sets' worth
        manager::state().movedY -= 1;
        engine().bus().trigger("up", nlohmann::json::array({1}));
        if (i % 10 == 0) engine().runFrames(1);
    }
    check("after scrolling");
    EXPECT_LT(engine().physics().bodyCount(), 120) << "the bodies do not pile up with the sets played";
}

}  // namespace
