#include "app/view/stage_physics.hpp"

#include "app/common/screen.hpp"
#include "app/component/block/manager.hpp"
#include "eng/physics.hpp"

namespace app::view::stage {

StackTuning& stackTuning() {
    static StackTuning tuning;
    return tuning;
}

void tuneWorld(eng::Physics& physics) {
    const StackTuning& t = stackTuning();
    physics.setIterations(t.velocityIterations, t.positionIterations);
}

void keepStack() {
    namespace block = app::component::block;
    const StackTuning& t = stackTuning();
    const double h = app::common::screen::getHeightDiffHalf();
    const double frozenFrom = 480 + h + t.freezeBelow;
    const double droppedAbove = -h - t.dropAbove;
    for (const auto& entry : block::manager::state().blockList) {
        auto b = block::alive(entry);
        if (!b) continue;
        if (b->y < droppedAbove) {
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
