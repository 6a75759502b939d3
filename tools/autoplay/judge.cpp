#include "autoplay/judge.hpp"

#include <algorithm>
#include <cmath>

namespace autoplay {
namespace {

constexpr double lostPlay = -1000;
constexpr double rescueCost = -250;  // ten seconds of the clock: many rows of digging

// Beyond these the hero hangs over the edge; outside 28..292 the stage no longer scrolls for it
// and it is falling.
constexpr double safeLeft = 84, safeRight = 236, edgeLeft = 30, edgeRight = 290;

// Where the hero is heading: half a second on at its present speed.
double edgeDanger(double x, double vx) {
    if (x < edgeLeft || x > edgeRight) return -400;
    const double ahead = x + vx * 0.5;
    const double over = std::max(safeLeft - ahead, ahead - safeRight);
    const double leaning = -std::abs(ahead - 160) / 40;  // the middle of the stack is the safe way down
    return leaning + (over > 0 ? -over * over / 20 : 0);
}

}  // namespace

double judge(const std::string& mode, const Before& before, const After& after) {
    if (after.heroGone || after.failed) return lostPlay;
    const int gained = after.knocked - before.knocked;
    const int lost = std::max(0, before.reachable - gained - after.reachable);
    const double rows = (after.depth - before.depth) / rowHeight;
    const double danger = edgeDanger(after.heroX, after.heroVx);
    if (mode == "timeattack")
        return rows * 10 + gained * 0.1 + (after.rescues - before.rescues) * rescueCost + danger + (after.landed ? 100 : 0);
    // Knocking cells is what stars and score are made of; a cell that scrolls away or falls off
    // unknocked is lost for good. Depth only breaks ties: the hero goes down once the cells are in.
    return gained - lost + rows * 0.25 + danger + (after.landed ? 1 : 0);
}

}  // namespace autoplay
