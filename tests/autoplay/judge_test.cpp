// How the bot ranks the moments after its moves: only the order between moves matters, so each
// case compares two outcomes of the same moment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/judge.hpp"

namespace {

using autoplay::After;
using autoplay::Before;
using autoplay::judge;
using autoplay::rowHeight;

const std::vector<std::string> modes = {"level", "challenge", "timeattack"};

Before moment() {
    Before b;
    b.knocked = 10;
    b.reachable = 40;
    b.depth = 300;
    return b;
}

// Nothing happened: the hero in the middle, at rest, every counted cell still there.
After still(const Before& b) {
    After a;
    a.knocked = b.knocked;
    a.reachable = b.reachable;
    a.depth = b.depth;
    a.rescues = b.rescues;
    return a;
}

After knocking(const Before& b, int cells) {
    After a = still(b);
    a.knocked += cells;
    a.reachable -= cells;
    return a;
}

After descending(const Before& b, double rows) {
    After a = still(b);
    a.depth += rows * rowHeight;
    return a;
}

TEST(Judge, ALostPlayIsWorseThanAnySafeMove) {
    const Before b = moment();
    // Poor but safe: every counted cell gone unknocked, a rescue, the hero off centre.
    After poor = still(b);
    poor.reachable = 0;
    poor.rescues = b.rescues + 1;
    poor.heroX = 100;
    poor.heroVx = -40;
    // Lost, however good it looked on the way.
    After fell = knocking(b, 12);
    fell.depth += 5 * rowHeight;
    fell.heroGone = true;
    After offered = knocking(b, 12);
    offered.failed = true;
    for (const auto& mode : modes) {
        for (const After& good : {still(b), knocking(b, 4), descending(b, 3), poor}) {
            EXPECT_LT(judge(mode, b, fell), judge(mode, b, good)) << mode;
            EXPECT_LT(judge(mode, b, offered), judge(mode, b, good)) << mode;
        }
    }
}

TEST(Judge, LevelAndChallengeWantCellsBeforeDepth) {
    const Before b = moment();
    // Cells that scroll away or fall off unknocked are lost, even on the way down.
    After losing = descending(b, 2);
    losing.reachable -= 6;
    for (const std::string mode : {"level", "challenge"}) {
        EXPECT_GT(judge(mode, b, knocking(b, 3)), judge(mode, b, losing)) << mode;
        EXPECT_GT(judge(mode, b, knocking(b, 1)), judge(mode, b, descending(b, 2))) << mode << ": depth only breaks ties";
        EXPECT_GT(judge(mode, b, knocking(b, 4)), judge(mode, b, knocking(b, 2))) << mode;
        EXPECT_GT(judge(mode, b, descending(b, 1)), judge(mode, b, still(b))) << mode << ": all else equal, down is better";
        EXPECT_GT(judge(mode, b, still(b)), judge(mode, b, losing)) << mode;
    }
}

TEST(Judge, TheTimeAttackWantsDepthAndPaysForRescues) {
    const Before b = moment();
    const std::string mode = "timeattack";
    EXPECT_GT(judge(mode, b, descending(b, 1)), judge(mode, b, knocking(b, 8))) << "depth wins over cells";
    EXPECT_GT(judge(mode, b, descending(b, 2)), judge(mode, b, descending(b, 1)));
    After rescued = descending(b, 3);
    rescued.rescues = b.rescues + 1;
    EXPECT_LT(judge(mode, b, rescued), judge(mode, b, still(b))) << "ten seconds lost outweigh a few rows";
    After landed = descending(b, 1);
    landed.landed = true;
    EXPECT_GT(judge(mode, b, landed), judge(mode, b, descending(b, 3))) << "reaching the ground ends the clock";
}

TEST(Judge, AHeroHeadingOverTheEdgeIsWorseThanOneInTheMiddle) {
    struct Case {
        double x, vx;
        const char* what;
    };
    const std::vector<Case> heading = {
        {100, -150, "drifting left"},
        {220, 150, "drifting right"},
        {60, -20, "near the left edge"},
        {262, 20, "near the right edge"},
        {20, 0, "beyond the left edge"},
        {300, 0, "beyond the right edge"},
    };
    const Before b = moment();
    for (const auto& mode : modes) {
        const double middle = judge(mode, b, still(b));
        for (const auto& c : heading) {
            After a = still(b);
            a.heroX = c.x;
            a.heroVx = c.vx;
            EXPECT_LT(judge(mode, b, a), middle) << mode << ", " << c.what;
        }
        // From the same spot near the edge, heading back in beats heading out.
        After out = still(b), back = still(b);
        out.heroX = back.heroX = 70;
        out.heroVx = -100;
        back.heroVx = 100;
        EXPECT_GT(judge(mode, b, back), judge(mode, b, out)) << mode;
        // Danger counts against the cells: knocking a cell is not worth tipping the hero out.
        After greedy = knocking(b, 1);
        greedy.heroX = 40;
        greedy.heroVx = -60;
        EXPECT_LT(judge(mode, b, greedy), middle) << mode;
    }
}

TEST(Judge, NearTheGroundOnlyTheTopOfTheHillIsSafeAndASwitchIsTheLastResort) {
    const Before b = moment();
    for (const auto& mode : modes) {
        // Off centre by a little: harmless high up, on the slope of the hill down there.
        After high = still(b), low = still(b);
        high.heroX = low.heroX = 100;
        low.groundGap = 120;
        EXPECT_LT(judge(mode, b, low), judge(mode, b, high)) << mode;
        // A switch drops a stone after the look-ahead: over a hero about to land it is worse than waiting.
        After waiting = still(b), switched = still(b);
        waiting.groundGap = switched.groundGap = 120;
        switched.switched = true;
        EXPECT_LT(judge(mode, b, switched), judge(mode, b, waiting)) << mode;
    }
}

TEST(Judge, TheLevelLandsOnceLittleIsLeftToKnock) {
    for (const std::string mode : {"level", "challenge"}) {
        for (const auto& [left, landingWins] : std::vector<std::pair<int, bool>>{{2, true}, {30, false}}) {
            Before b = moment();
            b.reachable = left;
            After landed = descending(b, 1);
            landed.landed = true;
            landed.reachable = 0;  // nothing can be knocked once the play is won
            EXPECT_EQ(judge(mode, b, landed) > judge(mode, b, knocking(b, 1)), landingWins) << mode << ", " << left << " cells left";
        }
    }
}

}  // namespace
