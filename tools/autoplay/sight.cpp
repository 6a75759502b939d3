/*
 * Turns the live stage into points the bot can press. Candidate points come from block cells or
 * from the hero's parts, and each is checked against the engine's own hit lists, once for the
 * touch and once for the tap that follows, so that a point is offered only if the intended object
 * would answer. The functions keep no state of their own: each call reads the block manager and
 * the engine afresh, so results describe the moment of the call.
 */
#include "autoplay/sight.hpp"

#include <cmath>
#include <numbers>
#include <unordered_set>

#include "app/common/panels.hpp"
#include "app/component/block/info.hpp"
#include "app/component/block/manager.hpp"
#include "app/view/names.hpp"
#include "app/view/stage.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/physics.hpp"
#include "eng/scene.hpp"

namespace autoplay {
namespace {

namespace block = app::component::block;
namespace manager = app::component::block::manager;

constexpr double cell = 36;
constexpr int referenceAnchor = 20;  // a grid cell with room on every side for any kind's offsets

// Offset of a kind's cell from the block's image centre, before the block turns.
void cellOffset(const block::info::BlockKind& kind, int offset, double& dx, double& dy) {
    // Offsets count along rows of 8, so a step to the left on a lower row is only readable from an
    // anchor away from the edges. The anchor 20 is column 4, row 2: offset 9 gives 29, column 5,
    // row 3, so one cell right and one down; offset 7 gives 27, column 3, row 3, so one left and
    // one down.
    const int c = referenceAnchor + offset;
    dx = (c % 8 - referenceAnchor % 8) * cell - kind.xOffset;
    dy = (c / 8 - referenceAnchor / 8) * cell - kind.yOffset;
}

bool onScreen(const eng::Screen& s, double x, double y) {
    // The margin of 4 units keeps points off the very edge of the visible area.
    return x > s.originX + 4 && x < s.originX + s.visibleWidth() - 4 && y > s.originY + 4 && y < s.originY + s.visibleHeight() - 4;
}

// The first cell of the block that a touch there reaches before anything else.
std::optional<Target> touchPoint(eng::Engine& engine, const std::shared_ptr<block::Block>& b) {
    const auto& kind = block::info::kind(b->kindId);
    const double turn = b->rotation * std::numbers::pi / 180;
    const double c = std::cos(turn), s = std::sin(turn);
    for (int offset : kind.ids) {
        double dx = 0, dy = 0;
        cellOffset(kind, offset, dx, dy);
        // Turns the offset about the image centre by the block's rotation, so the point stays on
        // the cell when the block is tilted.
        const double x = b->x + dx * c - dy * s, y = b->y + dx * s + dy * c;
        if (!onScreen(engine.screen(), x, y)) continue;
        auto hits = engine.input().hitList(x, y, false);
        // Only the front object gets the touch; if something else covers this cell, the next cell
        // is tried.
        if (hits.empty() || hits.front().get() != b.get()) continue;
        // The tap that follows the touch must fall through to the stage, not on a button above.
        auto taps = engine.input().hitList(x, y, true);
        if (!taps.empty() && taps.front()->name != "background") continue;
        return Target{b->id(), x, y, b->isSwitch ? 0 : kind.cells(), b->isSwitch};
    }
    return std::nullopt;
}

}  // namespace

app::view::stage::StageScene* stageScene(eng::Engine& engine) {
    if (engine.scenes().getSceneName("current") != app::view::names::STAGE) return nullptr;
    return dynamic_cast<app::view::stage::StageScene*>(engine.scenes().getScene(app::view::names::STAGE));
}

std::optional<HeroSight> hero() {
    auto h = block::alive(manager::state().grumbo);
    if (!h) return std::nullopt;
    HeroSight out;
    out.x = h->getBodyX();
    out.y = h->getBodyPos();
    return out;
}

std::optional<double> groundY() {
    auto ground = block::alive(manager::state().bottom);
    if (!ground) return std::nullopt;
    return ground->y;
}

bool offerOpen(eng::Engine&) { return app::common::panels::count("continue") > 0; }

bool readyForATap(eng::Engine& engine) {
    return stageScene(engine) && hero() && !offerOpen(engine) && engine.native().openAlerts().empty() && !engine.physics().isPaused();
}

std::vector<Target> targets(eng::Engine& engine) {
    std::vector<Target> out;
    for (const auto& weak : manager::state().blockList) {
        auto b = block::alive(weak);
        // Stones, blocks without a touch listener and blocks more than half faded out are no
        // targets.
        if (!b || b->isStone || b->touchListener == 0 || b->alpha < 0.5) continue;
        if (auto t = touchPoint(engine, b)) out.push_back(*t);
    }
    return out;
}

std::vector<Target> nudges(eng::Engine& engine) {
    std::vector<Target> out;
    auto h = block::alive(manager::state().grumbo);
    if (!h) return out;
    for (const auto& part : h->children()) {
        // Parts without a physics body are passed over.
        if (!part->body()) continue;
        const auto b = part->worldBounds();
        const double x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
        if (!onScreen(engine.screen(), x, y)) continue;
        auto taps = engine.input().hitList(x, y, true);
        // The reverse of the test for blocks: here the tap must land on the part itself, and the
        // touch before it must not have a block in front, or the nudge would hit that block too.
        if (taps.empty() || taps.front().get() != part.get()) continue;
        auto touches = engine.input().hitList(x, y, false);
        if (!touches.empty() && std::dynamic_pointer_cast<block::Block>(touches.front())) continue;
        out.push_back(Target{part->id(), x, y, 0, false});
    }
    return out;
}

// Matches by object id against the blocks that exist now, so a target whose block has since gone
// adds nothing.
int reachableCells(eng::Engine& engine, const std::vector<Target>& among) {
    std::unordered_set<std::uint64_t> wanted;
    for (const auto& t : among) wanted.insert(t.id);
    const eng::Screen& s = engine.screen();
    int cells = 0;
    for (const auto& weak : manager::state().blockList) {
        auto b = block::alive(weak);
        if (!b || b->touchListener == 0 || b->isSwitch || !wanted.count(b->id())) continue;
        // Only the top and the sides are tested, since a block below the screen still counts. The
        // top limit is half a cell, 18 units, below the screen's upper edge, measured at the
        // block's centre.
        const bool scrolledAway = b->y < s.originY + cell / 2;
        const bool offTheSide = b->x < s.originX || b->x > s.originX + s.visibleWidth();
        if (!scrolledAway && !offTheSide) cells += block::info::kind(b->kindId).cells();
    }
    return cells;
}

}  // namespace autoplay
