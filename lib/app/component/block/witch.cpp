/*
 * Brings a fallen hero back to the top of the screen. rescue announces itself, waits a second,
 * then shifts the hero up, starts a hold and sends a wide body across the group. During the hold a
 * short tick controls the hero's descent until a tap or the time limit ends it, whichever comes
 * first, and RESCUED is triggered. Timers and the tap observer share one Hold, which knows the
 * hero only weakly, so a removed hero ends the sequence without that event.
 */
#include "app/component/block/witch.hpp"

#include "app/common/screen.hpp"
#include "app/component/block/block.hpp"
#include "app/events.hpp"
#include "app/model/se.hpp"
#include "appdata/block.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/physics.hpp"
#include "eng/transition.hpp"

namespace app::component::block {
namespace {

constexpr const char* kStarImage = "images/tafu/block/star.png";
constexpr double kCentreX = 160;
constexpr double kLiftDelayMs = 1000;
constexpr double kHoldTickMs = 15;
constexpr double kHoldSink = 1.2;
constexpr double kTapsFromMs = 2000;
constexpr double kHoldLimitMs = 5200;
constexpr double kSweepMs = 600;

// The sweeper is one "block" cell blown up eight times: built once, shared by every rescue.
const appdata::block::ShapeSet& sweeperShapes() {
    static const appdata::block::ShapeSet set = appdata::block::physicsData(4);
    return set;
}

// A running hold: its tick timer and, from 2000 ms on, its "tap-screen" observer.
struct Hold {
    std::weak_ptr<Hero> hero;
    eng::TimerId watch = eng::noTimer;
    eng::TimerId tick = eng::noTimer;
    eng::Bus::Handle tap = 0;
    // Cleared by whichever ending comes first; the other one reads it and does nothing.
    bool running = true;

    void stopTaps() {
        // A handle of 0 means no observer, so a second call is harmless.
        if (tap) eng::current().bus().stopObserving(tap);
        tap = 0;
    }
    void stopTicking() {
        running = false;
        eng::current().timers().cancel(tick);
    }
};

void tickHold(Hold& hold, eng::TimerId self) {
    auto hero = alive(hold.hero);
    if (!hero) {
        hold.running = false;
        eng::current().timers().cancel(self);
        return;
    }
    hero->setVelocity();
    // setPos shifts rather than places. At 1.2 per 15 ms the hero sinks about 80 units a second,
    // or some 160 before taps count.
    hero->setPos(0, kHoldSink);
}

void acceptTaps(const std::shared_ptr<Hold>& hold) {
    if (!alive(hold->hero)) return;
    // The watch runs again from this moment even if no tap follows.
    eng::current().timers().resume(hold->watch);
    hold->tap = eng::current().bus().observe(events::TAP_SCREEN, [hold](const eng::Bus::Args&) {
        if (!hold->running || !alive(hold->hero)) {
            hold->stopTaps();
            return;
        }
        // The hold ends before RESCUED goes out, so listeners meet a hero that the tick no longer
        // moves.
        hold->stopTicking();
        eng::current().bus().trigger(events::RESCUED);
        hold->stopTaps();
    });
}

void endHoldAtLimit(const std::shared_ptr<Hold>& hold) {
    // After a tap `running` is false, which keeps RESCUED from being triggered a second time.
    if (!hold->running || !alive(hold->hero)) return;
    hold->stopTicking();
    eng::current().timers().resume(hold->watch);
    eng::current().bus().trigger(events::RESCUED);
    hold->stopTaps();
}

}  // namespace

Witch::Witch() : eng::Image(kStarImage) {}

void Witch::rescue(const HeroPtr& hero, eng::TimerId watch) {
    // Checked before the sound and the event, so a call that cannot rescue leaves no trace.
    if (!hero || hero->isRemoved() || isRemoved()) return;
    app::model::se::play("fall");
    eng::current().bus().trigger(events::RESCUE);
    hero->hideAse();
    // Weak, so the pending timer does not keep a removed hero alive.
    std::weak_ptr<Hero> weakHero = hero;
    auto self = std::static_pointer_cast<Witch>(shared_from_this());
    eng::current().timers().performWithDelay(
        kLiftDelayMs,
        [weakSelf = std::weak_ptr<Witch>(self), weakHero, watch](const eng::TimerEvent&) {
            auto witch = alive(weakSelf);
            auto h = alive(weakHero);
            if (!witch || !h) return;
            h->hideAse();
            const double x = h->getBodyX(), y = h->getBodyPos();
            h->setVelocity();
            // The shift is the target minus the present place: from (200, 900) with a half
            // difference of 0 it is (-40, -1040), which ends at (160, -140).
            h->setPos(kCentreX - x, -140 - y - app::common::screen::getHeightDiffHalf());
            witch->startHold(h, watch);
            witch->toUpper();
            witch->removeBlock();
        },
        1, self);
}

void Witch::startHold(const std::weak_ptr<Hero>& hero, eng::TimerId watch) {
    auto hold = std::make_shared<Hold>();
    hold->hero = hero;
    hold->watch = watch;
    auto& timers = eng::current().timers();
    // The count of 0 repeats the tick until stopTicking or tickHold cancels it.
    hold->tick = timers.performWithDelay(
        kHoldTickMs, [hold](const eng::TimerEvent& ev) { tickHold(*hold, ev.id); }, 0);
    // Both delays count from the lift, so taps are heard 3000 ms after rescue was called and the
    // limit falls at 6200 ms.
    timers.performWithDelay(kTapsFromMs, [hold](const eng::TimerEvent&) { acceptTaps(hold); });
    timers.performWithDelay(kHoldLimitMs, [hold](const eng::TimerEvent&) { endHoldAtLimit(hold); });
}

void Witch::toUpper() {
    eng::TransitionOptions opts;
    // No duration: the witch jumps to the top instead of gliding.
    opts.time = 0;
    eng::current().transitions().to(shared_from_this(),
                                     {{"x", kCentreX}, {"y", -20 - app::common::screen::getHeightDiffHalf()}}, opts);
}

void Witch::removeBlock() {
    eng::Group* group = parent();
    if (!group || isRemoved()) return;
    auto sweeper = eng::newImage(*group, kStarImage, -100, 164 - app::common::screen::getHeightDiffHalf());
    sweeper->xScale = sweeper->yScale = 0.3;
    // Practically invisible; the sweeper matters for its body, not its picture.
    sweeper->alpha = 0.01;
    sweeper->name = "sweeper";
    eng::current().physics().addBody(*sweeper, eng::BodyType::static_, sweeperShapes().get("block"));
    eng::TransitionOptions opts;
    opts.time = kSweepMs;
    opts.onComplete = [](eng::DisplayObject& obj) { obj.removeSelf(); };
    // Travels from x -100 to 200 within 600 ms and is then removed by onComplete, so no obstacle
    // stays behind for the falling hero.
    eng::current().transitions().to(sweeper, {{"x", 200}}, opts);
}

namespace witch {

WitchPtr create(eng::Group& group, double x, double y) {
    auto w = std::make_shared<Witch>();
    w->xScale = w->yScale = 0.3;
    w->x = x;
    w->y = y;
    w->name = "witch";
    group.insert(w);
    eng::FixtureDef anchor;
    anchor.radius = 3;
    anchor.density = 1.6;
    anchor.friction = 12.3;
    anchor.bounce = 0.75;
    // As bits, category 3 is 1 and 2, and mask 6 is 2 and 4: a body whose category is only 1
    // passes through the witch.
    anchor.filter.categoryBits = 3;
    anchor.filter.maskBits = 6;
    // Static, so neither gravity nor a hero hanging from the rope pulls the witch down;
    // transitions move it.
    eng::current().physics().addBody(*w, eng::BodyType::static_, {anchor});
    return w;
}

}  // namespace witch

}  // namespace app::component::block
