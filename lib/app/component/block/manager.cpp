/*
 * Holds the state of one play in a single Module and hands it out through state(), which first
 * makes sure the video observer sits on the current engine's bus. A play starts with init, which
 * cancels the old timer, replaces the state and raises the play number. The hill and the progress
 * mark go into the caller's group and are remembered only by weak pointers. Scrolling reaches them
 * as "up" events, which observeUp turns into moves.
 */
#include "app/component/block/manager.hpp"

#include <algorithm>

#include "app/common/globals.hpp"
#include "app/component/block/hero.hpp"
#include "app/component/block/info.hpp"
#include "app/component/block/level.hpp"
#include "app/component/block/manager_internal.hpp"
#include "app/events.hpp"
#include "app/model/se.hpp"
#include "appdata/bed3.hpp"
#include "appdata/block.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"
#include "game.hpp"
#include "app/common/play_mode.hpp"

namespace app::component::block::manager {
namespace {

// init replaces only `state` and raises `play`; the hooks and the observer last from play to play
// until reset.
struct Module {
    State state;
    HeroFactory heroFactory;
    ContinueOffer continueOffer;
    unsigned play = 0;
    // The "complete-video" observer lives on one engine's bus; a new engine gets a new one.
    unsigned long long observedEngine = 0;
    eng::Bus::Handle videoObserver = 0;
};

Module& module() { return game::part<Module>(); }

const appdata::geometry::ShapeSet& groundShapes() {
    // Built on the first call and then shared; 0.5 matches the image scale that createBottom gives
    // the hill.
    static const appdata::geometry::ShapeSet set = appdata::bed3::physicsData(0.5);
    return set;
}

void onCompleteVideo();

void observeVideoOnce() {
    if (!eng::hasCurrent()) return;
    Module& m = module();
    const unsigned long long engineId = eng::current().root().id();
    // state() comes through here on each call, so without this test observers would pile up and
    // one video would start several rescues.
    if (m.observedEngine == engineId) return;
    m.observedEngine = engineId;
    m.videoObserver = eng::current().bus().observe(events::COMPLETE_VIDEO, [](const eng::Bus::Args&) { onCompleteVideo(); });
}

// The video paid for a continue: the witch fetches the fallen hero.
void onCompleteVideo() {
    State& s = module().state;
    auto witch = alive(s.witch);
    auto hero = alive(s.grumbo);
    if (!witch || !hero) return;
    witch->rescue(hero, s.timerId);
    // Captured by value: if init runs within the second, the numbers differ and the new play's
    // canSuccess stays untouched.
    const unsigned play = module().play;
    // The delay equals the witch's lift delay, so a touch of the hill during the fall is forgotten
    // and success needs a new touch after the rescue.
    eng::current().timers().performWithDelay(1000, [play](const eng::TimerEvent&) {
        if (play == module().play) module().state.canSuccess = false;
    });
    // The watch rests while the hero is fetched; the witch's hold resumes it through the id given
    // to rescue.
    eng::current().timers().pause(s.timerId);
}

}  // namespace

namespace internal {

const appdata::geometry::ShapeSet& blockShapes() {
    static const appdata::geometry::ShapeSet set = appdata::block::physicsData(0.5);
    return set;
}

void observeUp(const eng::WeakObject& object, std::function<void(eng::DisplayObject&, double)> move) {
    // The callback needs its own handle to unregister, but observe returns it only after the
    // callback is made; the shared cell bridges that gap.
    auto handle = std::make_shared<eng::Bus::Handle>(0);
    *handle = eng::current().bus().observe(events::UP, [object, handle, move = std::move(move)](const eng::Bus::Args& args) {
        auto obj = alive(object);
        if (!obj) {
            eng::current().bus().stopObserving(*handle);
            return;
        }
        if (args.empty() || !args[0].is_number()) return;
        move(*obj, args[0].get<double>());
    });
}

unsigned playNumber() { return module().play; }
const HeroFactory& heroFactory() { return module().heroFactory; }
const ContinueOffer& continueOffer() { return module().continueOffer; }

}  // namespace internal

State& state() {
    observeVideoOnce();
    return module().state;
}

void reset() {
    if (!game::running()) return;
    Module& m = module();
    // A handle belongs to the bus that issued it, so it is given back only while that engine is
    // still the current one.
    if (m.observedEngine == eng::current().root().id())
        eng::current().bus().stopObserving(m.videoObserver);
    // This also zeroes observedEngine, which makes the next state() call register again.
    m = Module{};
}

void init(const std::string& mode, std::optional<int> level) {
    // Must come before the state is replaced: State{} would lose timerId and the old watch would
    // run on.
    cancelTimer();
    State& s = state();
    s = State{};
    s.mode = mode;
    if (isMode(mode, PlayMode::level) && level) s.level = level;
    if (s.level) s.templateList = level::getLevelData("level", *s.level).templateList;
    else if (isMode(mode, PlayMode::timeattack)) s.templateList = level::getLevelData("timeattack", 0).templateList;
    // Makes delayed callbacks of the previous play recognise that they are out of date.
    ++module().play;
}

// y grows downwards, so a distance of 5 takes an object from y 200 to 195.
void moveUp(eng::DisplayObject& object, double distance) { object.y -= distance; }

void cleanBlocks() {
    // Entries of removed blocks are dropped too, so an endless challenge walks a short list.
    // (The stage itself retires blocks that scrolled far above the screen.)
    std::erase_if(state().blockList, [](const std::weak_ptr<Block>& entry) {
        auto b = alive(entry);
        if (!b) return true;
        // A block at exactly 1000 stays.
        if (b->y <= CLEAN_BELOW_Y) return false;
        b->removeSelf();
        return true;
    });
}

void pausePlay() {
    State& s = state();
    if (s.paused) return;
    s.paused = true;
    app::model::se::aseOff();
    eng::current().trace().emit("pause", {{"mode", s.mode}});
}

void resumePlay() {
    State& s = state();
    if (!s.paused) return;
    s.paused = false;
    eng::current().trace().emit("resume", {{"mode", s.mode}});
}

void cancelTimer() {
    State& s = state();
    if (s.timerId != eng::noTimer) eng::current().timers().cancel(s.timerId);
    // Cleared so that a second call cancels nothing.
    s.timerId = eng::noTimer;
}

GroundPtr createBottom(eng::Group& group, int setId) {
    State& s = state();
    auto hill = std::make_shared<Ground>("images/tafu/hill.png");
    hill->name = "hill";
    hill->xScale = hill->yScale = 0.5;
    hill->x = s.xOffset + 72 + 50 + 8;
    // For setId 4 and no scrolling this is 120 + 144 * 4 + 0 + 34 = 730; with movedY at -100 it is
    // 630, in line with sets that have already moved up.
    hill->y = s.yOffset + s.setHeight * setId + s.movedY + 34;
    group.insert(hill);
    eng::current().physics().addBody(*hill, eng::BodyType::static_, groundShapes().get("hill"));
    internal::observeUp(hill, moveUp);
    hill->addCollisionListener([](const eng::CollisionEvent& e) {
        // Only the start of a contact with a hero part counts; blocks landing on the hill change
        // nothing.
        if (e.phase == eng::CollisionPhase::began && e.other && e.other->is<Grumbo>()) module().state.canSuccess = true;
    });
    s.bottom = hill;
    return hill;
}

BlockPtr addStone(eng::Group& group) {
    const int id = eng::current().randomInt(1, 2) == 1 ? info::kind_id::STONE : info::kind_id::BEKKO;
    // Gives x from 61 to 260.
    const double x = 60 + eng::current().randomInt(1, 200);
    return create({.id = id, .group = group, .x = x, .y = -100});
}

GroundPtr createProgress(eng::Group& group, double height, double percent) {
    // Callers must expect null here, and `progress` then keeps its former value.
    if (percent == 0 || percent == 1) return nullptr;
    State& s = state();
    auto mark = std::make_shared<Ground>("images/tafu/progress.png");
    mark->name = "progress";
    mark->x = app::common::globals().centerX;
    // With height 576 and percent 0.5 this is 120 + 288 + 90 + 34 = 532. movedY is not part of the
    // sum, so it describes a stack that has not scrolled yet.
    mark->y = s.yOffset + height * percent + 90 + 34;
    mark->alpha = 0.5;
    mark->xScale = mark->yScale = 0.5;
    group.insert(mark);
    internal::observeUp(mark, moveUp);
    s.progress = mark;
    return mark;
}

void setHeroFactory(HeroFactory factory) { module().heroFactory = std::move(factory); }
void setContinueOffer(ContinueOffer offer) { module().continueOffer = std::move(offer); }

}  // namespace app::component::block::manager
