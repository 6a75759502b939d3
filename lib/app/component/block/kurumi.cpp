/*
 * Animates a thrown walnut in two chained drifts. create() fades the picture in while the first
 * drift carries it to the touch point, and that drift's callback starts bounceOff(), whose own
 * callback removes the picture. The callbacks hold the walnut weakly, so each checks that it still
 * exists.
 */
#include "app/component/block/kurumi.hpp"

#include "app/component/effect/drift.hpp"
#include "app/model/se.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/transition.hpp"

namespace app::component::block::kurumi {
namespace {

namespace drift = app::component::effect::drift;

// After the hit the walnut bounces a little to one side and grows back slightly.
void bounceOff(const std::weak_ptr<eng::DisplayObject>& weak, double x, double y) {
    auto walnut = weak.lock();
    if (!walnut || walnut->isRemoved()) return;
    app::model::se::play("poko");
    // r runs from 1 to 40, so the target lies between 19 left and 20 right of the hit: r = 5 gives
    // x - 15.
    const int r = eng::current().randomInt(1, 40);
    drift::Options opts;
    opts.targetX = x + r - 20;
    opts.targetY = y + 10;
    opts.speedX = 0;
    opts.speedY = -10;
    opts.time = 600;
    opts.scale = 1.1;
    opts.acceleration = 1;
    opts.callback = [weak] {
        if (auto w = weak.lock()) w->removeSelf();
    };
    drift::run(walnut, std::move(opts));
}

}  // namespace

void create(const Args& args) {
    auto walnut = eng::newImage(args.group, "images/tafu/kurumi.png", 160, 700);
    walnut->name = "kurumi";
    walnut->xScale = walnut->yScale = 0.5;
    walnut->alpha = 0.3;
    eng::TransitionOptions fade;
    // The fade and spin last 400 ms, the same time as the throw below.
    fade.time = 400;
    eng::current().transitions().to(
        walnut, {{"alpha", 1}, {"rotation", static_cast<double>(eng::current().randomInt(1, 360))}}, fade);

    std::weak_ptr<eng::DisplayObject> weak = walnut;
    drift::Options throwTo;
    throwTo.targetX = args.x;
    throwTo.targetY = args.y;
    throwTo.speedX = 0;
    throwTo.speedY = -50;
    throwTo.time = 400;
    throwTo.scale = 0.5;
    throwTo.acceleration = 1;
    throwTo.callback = [weak, x = args.x, y = args.y] { bounceOff(weak, x, y); };
    drift::run(walnut, std::move(throwTo));
}

}  // namespace app::component::block::kurumi
