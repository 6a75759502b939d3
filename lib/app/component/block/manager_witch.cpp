// The manager's side of the witch: creating it, hanging the hero from it and letting go.
#include "app/component/block/manager.hpp"
#include "app/component/effect/piston.hpp"
#include "eng/easing.hpp"
#include "eng/engine.hpp"
#include "eng/transition.hpp"

namespace app::component::block::manager {
namespace {

constexpr double kCentreX = 160;
constexpr double kRestY = 100;
constexpr double kMoveMs = 600;
constexpr double kDefaultStartY = 120;

eng::TransitionId moveWitch(const WitchPtr& witch, double y, std::function<void(eng::DisplayObject&)> done = {}) {
    eng::TransitionOptions opts;
    opts.time = kMoveMs;
    opts.easing = eng::easing::inOutQuad;
    opts.onComplete = std::move(done);
    return eng::current().transitions().to(witch, {{"x", kCentreX}, {"y", y}}, opts);
}

// Returns the witch when the hero was hung from it.
WitchPtr hang(std::function<void(eng::DisplayObject&)> done) {
    State& s = state();
    auto witch = alive(s.witch);
    if (!witch) return nullptr;
    auto hero = alive(s.grumbo);
    if (hero) {
        hero->jointHeadWitch(*witch);
        witch->ropeFailed = !witch->jointed;
    }
    witch->alpha = 0;
    s.witchTransId = moveWitch(witch, hero ? hero->startY : kDefaultStartY, std::move(done));
    return witch;
}

}  // namespace

WitchPtr createWitch(eng::Group& group) {
    auto witch = witch::create(group, kCentreX, kRestY);
    state().witch = witch;
    return witch;
}

void startGrumbo() { hang({}); }

void startTutorialGrumbo(eng::Group& group) {
    (void)group;  // the witch already lives in the block layer
    hang([](eng::DisplayObject& obj) {
        if (obj.isRemoved()) return;
        effect::piston::run(obj.shared_from_this(), 0.005, 0, -0.3, 0);
    });
}

void releaseGrumbo() {
    State& s = state();
    if (s.witchTransId != eng::noTransition) eng::current().transitions().cancel(s.witchTransId);
    s.witchTransId = eng::noTransition;
    auto witch = alive(s.witch);
    if (!witch || !(witch->jointed || witch->ropeFailed)) return;
    // Without a rope the hero was free from the start; the witch still goes back up, once.
    witch->ropeFailed = false;
    if (auto hero = alive(s.grumbo)) hero->removeJoint(*witch);
    moveWitch(witch, kRestY);
}

}  // namespace app::component::block::manager
