#include "app/view/stage_physics.hpp"

#include "app/common/screen.hpp"
#include "app/component/block/manager.hpp"
#include "eng/physics.hpp"
#include "game.hpp"

namespace app::view::stage {

StackTuning& stackTuning() { return game::part<StackTuning>(); }

void tuneWorld(eng::Physics& physics) {
    const StackTuning& t = stackTuning();
    physics.setIterations(t.velocityIterations, t.positionIterations);
}

namespace {

// Centres of the outer columns of the stack lie at 66 and 246; a block whose centre lies beyond
// the stack's edges has fallen off it.
constexpr double kStackLeft = 48, kStackRight = 264;

bool besideTheStack(const eng::DisplayObject& b) { return b.x < kStackLeft || b.x > kStackRight; }

}  // namespace

void keepStack() {
    namespace block = app::component::block;
    const StackTuning& t = stackTuning();
    const double h = app::common::screen::getHeightDiffHalf();
    const double visibleBottom = 480 + h;
    const double frozenFrom = visibleBottom + t.freezeBelow;
    const double droppedAbove = -h - t.dropAbove;
    for (const auto& entry : block::manager::state().blockList) {
        auto b = block::alive(entry);
        if (!b) continue;
        // Scrolled out of reach for good, fallen off the side and out of sight (it would
        // otherwise lie on the hill's slope and pile up there), or fallen far below while the hero
        // watch, which cleans such blocks, is paused or over (it would fall for ever).
        if (b->y < droppedAbove || b->y > block::manager::CLEAN_BELOW_Y || (b->y > visibleBottom && besideTheStack(*b))) {
            b->removeSelf();
            continue;
        }
        eng::Body* body = b->body();
        if (!body) continue;  // knocked: drifting away without a body
        const auto wanted = b->y > frozenFrom ? eng::BodyType::static_ : eng::BodyType::dynamic;
        if (body->bodyType() != wanted) body->setBodyType(wanted);
    }
}

}  // namespace app::view::stage
