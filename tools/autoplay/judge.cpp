#include "autoplay/judge.hpp"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

constexpr double lostPlay = -1000;
constexpr double rescueCost = -250;
constexpr double landingWorth = 5;
constexpr double switchNearGround = 6, switchAnywhere = 0.5;  // ten seconds of the clock: many rows of digging

// Beyond these the hero hangs over the edge; outside 28..292 the stage no longer scrolls for it
// and it is falling.
constexpr double safeLeft = 84, safeRight = 236, edgeLeft = 30, edgeRight = 290;
constexpr double landingGap = 200, landingLeft = 110, landingRight = 210;

// Where the hero is heading: half a second on at its present speed. Close to the ground the safe
// band narrows to the flat top of the hill: a hero that lands on its slope rolls off.
double edgeDanger(double x, double vx, double groundGap) {
    if (x < edgeLeft || x > edgeRight) return -400;
    const double ahead = x + vx * 0.5;
    const bool landing = groundGap < landingGap;
    const double left = landing ? landingLeft : safeLeft, right = landing ? landingRight : safeRight;
    const double over = std::max(left - ahead, ahead - right);
    const double leaning = -std::abs(ahead - 160) / 40;  // the middle of the stack is the safe way down
    return leaning + (over > 0 ? -over * over / 20 : 0);
}

}  // namespace

double judge(const std::string& mode, const Before& before, const After& after) {
    if (after.heroGone || after.failed) return lostPlay;
    const int gained = after.knocked - before.knocked;
    const int lost = std::max(0, before.reachable - gained - after.reachable);
    const double rows = (after.depth - before.depth) / rowHeight;
    double danger = edgeDanger(after.heroX, after.heroVx, after.groundGap);
    // The stone falls a second or two later, after the look-ahead: over a hero near the ground it
    // may knock it off the hill, so a switch is the last resort there.
    if (after.switched) danger -= after.groundGap < landingGap ? switchNearGround : switchAnywhere;
    if (mode == "timeattack")
        return rows * 10 + gained * 0.1 + (after.rescues - before.rescues) * rescueCost + danger + (after.landed ? 100 : 0);
    // Knocking cells is what stars and score are made of; a cell that scrolls away or falls off
    // unknocked is lost for good. Depth only breaks ties: the hero goes down once the cells are in.
    // The landing is worth a few cells: with little left to knock the bot lets the hero rest
    // rather than nudge it on (a nudged hero never lies still long enough to land).
    return gained - lost + rows * 0.25 + danger + (after.landed ? landingWorth : 0);
}

}  // namespace autoplay
