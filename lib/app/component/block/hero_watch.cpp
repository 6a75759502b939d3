// The hero watch: the main loop of a play. Every 15 ms it samples the hero's torso and decides
// whether the hero fell, leans out, must be scrolled back up, or has come to rest on the hill.
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/component/block/heroes.hpp"
#include "app/component/block/landing.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/block/manager_internal.hpp"
#include "app/events.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"
#include "app/common/play_mode.hpp"

namespace app::component::block::manager {
namespace {

constexpr double kStartX = 160, kStartY = 180;
constexpr double kTickMs = 15;
constexpr double kFallLine = 400;
constexpr double kScrollLine = 200;
constexpr double kGroundLimit = 452;
constexpr double kLeftEdge = 28, kRightEdge = 292;
constexpr double kPinchBand = 2;  // "pinch" only just past an edge
constexpr double kSweatLeft = 100, kSweatRight = 220;
constexpr std::size_t kRestSamples = 60;
constexpr double kRescueGraceMs = 1000;
constexpr int kContinueFromLevel = 10;

struct Watch {
    std::weak_ptr<Hero> hero;
    std::weak_ptr<eng::Group> group;  // the block layer, for the continue panel
};

void trigger(const char* name, const nlohmann::json& args = eng::Bus::noArgs()) {
    eng::current().bus().trigger(name, args);
}

// "up" fires on most ticks of a sinking hero: its one-number array is made once and refilled.
// An "up" triggered from inside an "up" observer gets an array of its own.
void triggerUp(double d) {
    // Every object of the play moves up by d: Box2D's origin moves once instead of each body.
    eng::current().physics().shiftUp(d);
    static nlohmann::json args = nlohmann::json::array({0.0});
    static bool inUse = false;
    if (inUse) {
        trigger(events::UP, nlohmann::json::array({d}));
        return;
    }
    inUse = true;
    args[0] = d;
    struct Release {
        ~Release() { inUse = false; }
    } release;
    trigger(events::UP, args);
}

// A rescued hero must touch the hill again before it can land.
void clearCanSuccessLater() {
    const unsigned play = internal::playNumber();
    eng::current().timers().performWithDelay(kRescueGraceMs, [play](const eng::TimerEvent&) {
        if (play == internal::playNumber()) state().canSuccess = false;
    });
}

void offerContinue(const Watch& w, eng::TimerId self) {
    State& s = state();
    s.shownPanel = true;
    if (auto hero = alive(w.hero)) hero->hideAse();  // no sweat while the offer holds the play
    eng::current().timers().pause(self);
    auto group = alive(w.group);
    const auto& offer = internal::continueOffer();
    if (offer && group) offer(*group, *s.level, s.mode, self);
    else eng::current().trace().emit("continue-offer", {{"level", *s.level}, {"mode", s.mode}});
}

// A fall always ends the tick: the rescue holds the hero, the offer holds the play, or the play
// is over; none of them sweats, scrolls or lands.
void handleFall(const HeroPtr& hero, const Watch& w, eng::TimerId self) {
    State& s = state();
    auto& timers = eng::current().timers();
    auto witch = alive(s.witch);
    if (isMode(s.mode, PlayMode::timeattack) && witch) {
        hero->hideAse();
        witch->rescue(hero, self);
        clearCanSuccessLater();
        timers.pause(self);
        return;
    }
    // The draw is made on every fall from level 10 on, so a seeded play repeats exactly.
    if (s.level && *s.level >= kContinueFromLevel && eng::current().randomInt(1, 3) == 1 && !s.shownPanel) {
        offerContinue(w, self);
        return;
    }
    hero->hideAse();
    hero->failure();
    timers.cancel(self);
    s.ended = true;
    trigger(events::FAILURE);
}

void sweat(Hero& hero) {
    hero.hideAse();
    const double headX = hero.getHeadX();
    if (headX < kSweatLeft || headX > kSweatRight) hero.showAse();
}

// Beyond an edge the tick ends early; "pinch" only fires just past it.
bool atEdge(double x) {
    if (x < kLeftEdge) {
        if (x > kLeftEdge - kPinchBand) trigger(events::PINCH);
        return true;
    }
    if (x > kRightEdge) {
        if (x < kRightEdge + kPinchBand) trigger(events::PINCH);
        return true;
    }
    return false;
}

void scroll(double y) {
    if (!(y > kScrollLine && y < kFallLine)) return;
    State& s = state();
    const double d = y - kScrollLine;
    s.movedY -= d;
    auto bottom = alive(s.bottom);
    if (bottom && bottom->y > kGroundLimit) triggerUp(d);
}

// A hero at rest on a stone or an anpan that lies on the hill will come no lower: it has landed.
bool restsOnHillBody(const Hero& hero) {
    auto bottom = alive(state().bottom);
    return bottom && landing::restsOnHillBody(hero, *bottom);
}

void tick(const Watch& w, eng::TimerId self) {
    auto hero = alive(w.hero);
    if (!hero) {
        eng::current().timers().cancel(self);
        return;
    }
    if (state().paused) return;  // a paused play neither falls, sweats, scrolls nor lands
    const double y = hero->getBodyPos(), x = hero->getBodyX();
    const int wholeY = static_cast<int>(std::floor(y));
    hero->preY.push_front(wholeY);
    if (hero->preY.size() > kRestSamples) hero->preY.pop_back();
    cleanBlocks();
    if (y > kFallLine) {
        handleFall(hero, w, self);
        return;
    }
    sweat(*hero);
    const bool atRestOnTheHill = !hero->isAwake(wholeY) && (state().canSuccess || restsOnHillBody(*hero));
    // Beyond an edge the tick ends early, but not for a hero lying still on the hill's slope there:
    // it will come no lower and fall no further, and would hold the play open for good.
    if (atEdge(x) && !atRestOnTheHill) return;
    scroll(y);
    if (atRestOnTheHill) {
        eng::current().timers().cancel(self);
        state().ended = true;
        trigger(events::SUCCESS);
        hero->hideAse();
        hero->success();
    }
}

}  // namespace

namespace internal {

eng::TimerId startWatch(const std::shared_ptr<Hero>& hero, eng::Group& group) {
    Watch w{hero, std::static_pointer_cast<eng::Group>(group.shared_from_this())};
    return eng::current().timers().performWithDelay(
        kTickMs, [w](const eng::TimerEvent& ev) { tick(w, ev.id); }, 0);
}

}  // namespace internal

HeroPtr createStar(const StarArgs& args) {
    cancelTimer();
    const HeroFactory& factory = internal::heroFactory();
    HeroPtr hero = factory ? factory(args.group, args.charId, args.isHard)
                           : createHero(args.group, args.charId, args.isHard);
    if (!hero) {
        eng::logLine("manager", "no hero for character " + std::to_string(args.charId));
        return nullptr;
    }
    hero->setPos(kStartX, kStartY);
    internal::observeUp(hero, [](eng::DisplayObject& obj, double d) { static_cast<Hero&>(obj).upPos(-d); });
    State& s = state();
    s.grumbo = hero;
    s.timerId = internal::startWatch(hero, args.group);
    return hero;
}

}  // namespace app::component::block::manager
