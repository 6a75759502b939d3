// Creating blocks and knocking them away.
#include "app/component/block/block.hpp"

#include <nlohmann/json.hpp>

#include "app/component/block/info.hpp"
#include "app/component/block/kurumi.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/block/manager_internal.hpp"
#include "app/component/effect/drift.hpp"
#include "app/events.hpp"
#include "app/model/se.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"

namespace app::component::block::manager {
namespace {

constexpr double kScoreDelayMs = 200;
constexpr double kToBackDelayMs = 230;
constexpr int kPointsPerCell = 10;

std::weak_ptr<eng::Group> weakGroup(eng::Group& group) {
    return std::static_pointer_cast<eng::Group>(group.shared_from_this());
}

void fadeIn(const BlockPtr& block) {
    block->alpha = 0;
    eng::TransitionOptions opts;
    opts.delay = 100;
    opts.time = 200;
    eng::current().transitions().to(block, {{"alpha", 1}}, opts);
}

// The knocked block hops up and falls away while it shrinks; `arrived` runs at the end.
void driftAway(const BlockPtr& block, std::function<void()> arrived) {
    effect::drift::Options opts;
    opts.targetX = block->x + eng::current().randomInt(-19, 20);
    opts.targetY = block->y + 100;
    opts.speedX = 0;
    opts.speedY = -10;
    opts.time = 1200;
    opts.scale = 0.4;
    opts.acceleration = 1;
    opts.callback = std::move(arrived);
    effect::drift::run(block, std::move(opts));
}

// 200 ms after the touch: score (or the switch's sound), the gap opens, the hero drops.
void knockAway(const std::weak_ptr<Block>& weak, const std::weak_ptr<eng::Group>& stackGroup) {
    auto block = alive(weak);
    if (!block) return;
    const int cells = info::kind(block->kindId).cells();
    if (block->isSwitch) app::model::se::play("pafu");
    // A block knocked just before the end falls all the same, but the score of an ended play stays.
    else if (!state().ended) eng::current().bus().trigger(events::GET_SCORE, nlohmann::json::array({kPointsPerCell * cells, cells}));
    if (eng::Body* body = block->body()) body->removeSelf();
    const bool isSwitch = block->isSwitch;
    driftAway(block, [weak, stackGroup, isSwitch] {
        if (auto b = weak.lock()) b->removeSelf();
        if (!isSwitch) return;
        if (auto group = alive(stackGroup)) addStone(*group);
        app::model::se::play("stupid");
    });
    releaseGrumbo();
}

void moveToBack(const std::weak_ptr<Block>& weak) {
    auto block = alive(weak);
    if (!block) return;
    if (auto back = alive(block->backGroup)) back->insert(block);
}

bool onTouch(const std::weak_ptr<Block>& weak, const eng::TouchEvent& e) {
    if (e.phase != eng::TouchPhase::began) return false;
    auto block = alive(weak);
    if (!block || !block->touchListener) return false;
    if (manager::state().ended) return true;  // the play is over: the tap knocks nothing
    // A block is knocked once: later touches pass to whatever lies beneath.
    block->removeTouchListener(block->touchListener);
    block->touchListener = 0;
    eng::Group* group = block->parent();
    std::weak_ptr<eng::Group> stackGroup;
    if (group) {
        stackGroup = weakGroup(*group);
        kurumi::create({.x = e.x, .y = e.y, .group = *group});
    }
    auto& timers = eng::current().timers();
    timers.performWithDelay(kToBackDelayMs, [weak](const eng::TimerEvent&) { moveToBack(weak); }, 1, block);
    timers.performWithDelay(kScoreDelayMs, [weak, stackGroup](const eng::TimerEvent&) { knockAway(weak, stackGroup); },
                            1, block);
    return true;
}

}  // namespace

BlockPtr create(const CreateArgs& args) {
    if (!info::exists(args.id)) {
        eng::logLine("manager", "no block kind " + std::to_string(args.id));
        return nullptr;
    }
    const info::BlockKind& kind = info::kind(args.id);
    auto block = std::make_shared<Block>("images/tafu/block/" + kind.name + ".png");
    block->name = kind.name;
    block->kindId = args.id;
    block->isStone = kind.isStone;
    block->x = args.x + kind.xOffset;
    block->y = args.y + kind.yOffset;
    block->xScale = block->yScale = args.id > 45 ? 0.52 : 0.53;
    args.group.insert(block);
    // The block's art is written with its mask applied; the mask stays for the hit test.
    if (auto mask = eng::loadMaskIfPresent(info::maskPath(kind.name))) {
        mask->inPicture = true;
        block->setMask(mask);
    }
    if (args.setId && *args.setId <= 3) fadeIn(block);
    state().blockList.push_back(block);
    eng::current().physics().addBody(*block, eng::BodyType::dynamic, internal::blockShapes().get(kind.name));
    internal::observeUp(block, moveUp);
    block->isSwitch = kind.isSwitch;
    if (kind.isStone) return block;
    if (args.backGroup) block->backGroup = weakGroup(*args.backGroup);
    std::weak_ptr<Block> weak = block;
    block->touchListener = block->addTouchListener([weak](const eng::TouchEvent& e) { return onTouch(weak, e); });
    return block;
}

}  // namespace app::component::block::manager
