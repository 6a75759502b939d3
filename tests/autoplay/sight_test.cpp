// What the bot sees of a real play of level 1: blocks it can touch, each at a point where the touch
// reaches that block first and the tap after it does not press a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "app/component/block/block.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/panel/continue.hpp"
#include "eng/bus.hpp"
#include "app/view/stage.hpp"
#include "autoplay/lookahead.hpp"
#include "eng/input.hpp"
#include "started_game.hpp"

namespace {

using autoplay::Target;
namespace block = app::component::block;

class Sight : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game_.enterLevel(1)) << "the level did not start"; }

    eng::Engine& engine() { return game_.engine(); }
    std::vector<Target> targets() { return autoplay::targets(engine()); }
    static bool offers(const std::vector<Target>& ts, std::uint64_t id) {
        return std::any_of(ts.begin(), ts.end(), [id](const Target& t) { return t.id == id; });
    }
    void touch(const Target& t) {
        engine().input().injectTouch(eng::TouchPhase::began, 0, t.x, t.y);
        engine().step();
        engine().input().injectTouch(eng::TouchPhase::ended, 0, t.x, t.y);
        engine().step();
    }
    const app::view::stage::StageScene& stage() { return *autoplay::stageScene(engine()); }

    autoplaytest::StartedGame game_;
};

TEST_F(Sight, EveryTargetIsTouchedAtAPointThatReachesItsOwnBlockFirst) {
    const auto ts = targets();
    ASSERT_FALSE(ts.empty());
    std::set<std::uint64_t> ids;
    int cells = 0;
    for (const auto& t : ts) {
        EXPECT_TRUE(ids.insert(t.id).second) << "block " << t.id << " offered twice";
        const auto hits = engine().input().hitList(t.x, t.y, false);
        ASSERT_FALSE(hits.empty()) << "nothing at " << t.x << "," << t.y;
        auto b = std::dynamic_pointer_cast<block::Block>(hits.front());
        ASSERT_TRUE(b) << "the touch at " << t.x << "," << t.y << " reaches " << hits.front()->name << " first";
        EXPECT_EQ(b->id(), t.id);
        EXPECT_FALSE(b->isStone);
        EXPECT_EQ(t.isSwitch, b->isSwitch);
        EXPECT_EQ(t.cells > 0, !b->isSwitch);
        cells += t.cells;
    }
    EXPECT_EQ(autoplay::reachableCells(engine(), ts), cells) << "every offered cell is still on screen";
}

TEST_F(Sight, ATouchedBlockIsNoLongerATargetAndItsCellsAreScored) {
    const auto first = targets();
    const int cellsBefore = autoplay::reachableCells(engine(), first);
    int touched = 0;
    std::vector<Target> knocked;
    for (int i = 0; i < 4; ++i) {
        const auto ts = targets();
        ASSERT_FALSE(ts.empty());
        const Target t = ts[ts.size() / 2];  // away from the first blocks the hero stands on
        touch(t);
        EXPECT_FALSE(offers(targets(), t.id)) << "block " << t.id << " offered again while it drifts away";
        touched += t.cells;
        knocked.push_back(t);
    }
    EXPECT_EQ(autoplay::reachableCells(engine(), knocked), 0) << "knocked cells cannot be knocked again";
    engine().runFor(1000);
    EXPECT_EQ(stage().play().knockedCells, touched) << "each touch point knocked the block it named";
    EXPECT_LE(autoplay::reachableCells(engine(), first), cellsBefore - touched) << "of the blocks first seen";
}

TEST_F(Sight, BlocksUnderThePauseButtonAreNotOffered) {
    const auto before = targets();
    ASSERT_FALSE(before.empty());
    // Bring the button over an offered point, as the stack scrolls under it in a longer play.
    const Target covered = before.front();
    auto button = stage().hud().pauseButton;
    ASSERT_TRUE(button);
    ASSERT_GT(button->alpha, 0) << "the button shows during the play";
    button->x = covered.x;
    button->y = covered.y;
    const eng::Bounds area = button->worldBounds();
    ASSERT_TRUE(area.contains(covered.x, covered.y));

    const auto under = targets();
    EXPECT_FALSE(under.empty());
    for (const auto& t : under) EXPECT_FALSE(area.contains(t.x, t.y)) << "block " << t.id << " at " << t.x << "," << t.y;

    // A hidden button takes no tap: the block is offered where it was.
    button->alpha = 0;
    const auto hidden = targets();
    ASSERT_TRUE(offers(hidden, covered.id));
    const auto again = std::find_if(hidden.begin(), hidden.end(), [&](const Target& t) { return t.id == covered.id; });
    EXPECT_EQ(again->x, covered.x);
    EXPECT_EQ(again->y, covered.y);
}

TEST_F(Sight, ANudgeTapsTheHeroAndNoBlock) {
    // Let go of the rope (a tap beside the stack) and let the hero come to rest on the blocks.
    engine().input().injectTouch(eng::TouchPhase::began, 0, 300, 470);
    engine().input().injectTouch(eng::TouchPhase::ended, 0, 300, 470);
    engine().runFor(2000);
    const auto h = autoplay::hero();
    ASSERT_TRUE(h);
    const auto nudges = autoplay::nudges(engine());
    ASSERT_FALSE(nudges.empty());
    for (const auto& n : nudges) {
        const auto taps = engine().input().hitList(n.x, n.y, true);
        ASSERT_FALSE(taps.empty());
        EXPECT_EQ(taps.front()->id(), n.id) << "the tap at " << n.x << "," << n.y << " reaches " << taps.front()->name;
        const auto touches = engine().input().hitList(n.x, n.y, false);
        EXPECT_TRUE(touches.empty() || !std::dynamic_pointer_cast<block::Block>(touches.front())) << "a block lies under the nudge";
        EXPECT_EQ(n.cells, 0);
    }
    // Against the same moment left alone, the nudge moves the hero and knocks nothing.
    const int knocked = stage().play().knockedCells;
    const auto after = autoplay::tryEach(2, 2, [&](int i) {
        if (i == 1) touch(nudges.front());
        engine().runFrames(30);
        const auto moved = autoplay::hero();
        return stage().play().knockedCells == knocked && moved ? moved->x * 1000 + moved->y : -1.0;
    });
    ASSERT_GE(after[0], 0);
    ASSERT_GE(after[1], 0) << "the nudge knocked a block or lost the hero";
    EXPECT_NE(after[0], after[1]);
}

TEST(SightOffStage, SeesNothingOnTheTopScreen) {
    autoplaytest::StartedGame game;
    ASSERT_TRUE(game.stepUntil([&] { return game.engine().scenes().getSceneName("current") == app::view::names::TOP; }, 900));
    EXPECT_EQ(autoplay::stageScene(game.engine()), nullptr);
    EXPECT_FALSE(autoplay::hero());
    EXPECT_TRUE(autoplay::targets(game.engine()).empty());
}

}  // namespace

app::component::panel::continue_::ContinuePanel* findPanel(eng::Group& group) {
    for (const auto& child : group.children()) {
        if (auto p = dynamic_cast<app::component::panel::continue_::ContinuePanel*>(child.get())) return p;
        if (auto g = dynamic_cast<eng::Group*>(child.get()))
            if (auto p = findPanel(*g)) return p;
    }
    return nullptr;
}

// A fall at level 12 that wins the continue draw, the video watched: the offer stays "shown" for
// the rest of the play, yet the rescued hero is played on, or the play could never end.
TEST(SightAfterAnOffer, TheRescuedHeroIsPlayedOnOnceTheOfferHasGone) {
    namespace manager = app::component::block::manager;
    bool offered = false;
    for (std::uint64_t seed = 1; seed <= 12 && !offered; ++seed) {
        autoplaytest::StartedGame game(seed);
        eng::Engine& engine = game.engine();
        ASSERT_TRUE(game.enterLevel(12));
        ASSERT_TRUE(autoplay::readyForATap(engine));
        manager::releaseGrumbo();
        auto h = block::alive(manager::state().grumbo);
        ASSERT_TRUE(h);
        h->setPos(200, 0);  // off the side of the stack
        bool failed = false;
        engine.bus().observe("failure", [&](const eng::Bus::Args&) { failed = true; });
        ASSERT_TRUE(game.stepUntil([&] { return failed || autoplay::offerOpen(engine); }, 600));
        if (failed) continue;  // this seed lost the one-in-three draw
        offered = true;
        EXPECT_FALSE(autoplay::readyForATap(engine)) << "a tap while the offer is up";
        auto* panel = findPanel(engine.root());
        ASSERT_TRUE(panel);
        const auto b = panel->videoButton()->worldBounds();
        for (auto phase : {eng::TouchPhase::began, eng::TouchPhase::ended}) {
            engine.input().injectTouch(phase, 0, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
            engine.step();
        }
        bool rescued = false;
        engine.bus().observe("rescued", [&](const eng::Bus::Args&) { rescued = true; });
        ASSERT_TRUE(game.stepUntil([&] { return rescued; }, 600)) << "no rescue after the video";
        EXPECT_TRUE(manager::state().shownPanel);
        EXPECT_TRUE(game.stepUntil([&] { return autoplay::readyForATap(engine); }, 60)) << "the rescued hero is never played on";
        EXPECT_FALSE(failed);
    }
    EXPECT_TRUE(offered) << "no seed won the continue draw";
}
