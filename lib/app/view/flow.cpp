/*
 * Guards scene changes with a mark that holds the scene manager's entry count at the moment of
 * departure. leave sets the mark and lays an invisible cover over the screen; complete later
 * checks the count again and asks for the scene. The mark and a weak reference to the cover live
 * in the shared globals. A caller may play an animation between leave and complete, while go runs
 * both in a row.
 */
#include "app/view/flow.hpp"

#include "app/common/globals.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"

namespace app::view::flow {
namespace {

using app::common::globals;

void removeCover() {
    // The reference is weak, so a cover that has already gone is skipped.
    if (auto cover = globals().leavingCover.lock()) cover->removeSelf();
    globals().leavingCover.reset();
}

// Swallows every touch and tap from the departure until the next screen is entered; it looks
// every frame and goes then.
void coverScreen() {
    removeCover();
    auto& engine = eng::current();
    const eng::Screen& s = engine.screen();
    auto cover = eng::newRect(engine.root(), eng::Screen::contentWidth / 2, eng::Screen::contentHeight / 2,
                              s.visibleWidth() + 2, s.visibleHeight() + 2);
    cover->name = "leaving-cover";
    cover->alpha = 0;
    cover->isHitTestable = true;
    // Answers by the current state, so a cover still present after the next entry no longer claims
    // touches.
    cover->addTouchListener([](const eng::TouchEvent&) { return leaving(); });
    cover->addTapListener([](const eng::TapEvent&) { return leaving(); });
    globals().leavingCover = cover;
    engine.timers().performWithDelay(
        1, [](const eng::TimerEvent&) {
            if (!leaving()) removeCover();
        },
        0, cover);
}

}  // namespace

// The mark needs no clearing: set at entry 7, it stops matching once the count reaches 8.
bool leaving() {
    const auto& scenes = eng::current().scenes();
    if (scenes.isChanging()) return true;
    const auto& marked = globals().leavingEntry;
    return marked && *marked == scenes.entries();
}

std::optional<Departure> leave() {
    if (leaving()) return std::nullopt;
    auto& engine = eng::current();
    const unsigned entry = engine.scenes().entries();
    // The mark is set before the cover is made, since the cover's listeners and timer ask
    // leaving().
    globals().leavingEntry = entry;
    engine.trace().emit("leave", {{"scene", engine.scenes().getSceneName("current")}});
    coverScreen();
    return Departure{entry};
}

void complete(const Departure& departure, const std::string& scene, eng::SceneOptions options) {
    auto& scenes = eng::current().scenes();
    // An animation or an ad may end after another change has begun or finished; its request is
    // then logged and dropped.
    if (scenes.entries() != departure.entry || scenes.isChanging()) {
        eng::logLine("flow", "the screen was already left; not going to " + scene);
        return;
    }
    scenes.gotoScene(scene, std::move(options));
}

bool go(const std::string& scene, eng::SceneOptions options) {
    auto departure = leave();
    if (!departure) return false;
    complete(*departure, scene, std::move(options));
    return true;
}

}  // namespace app::view::flow
