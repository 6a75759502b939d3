#pragma once
// The witch: an invisible anchor that holds the hero on a rope at the start of a play and lifts a
// fallen hero back above the screen, lowers it while a sweeper clears the top of the stack, and
// drops it on the player's tap.
#include <memory>

#include "app/component/block/hero.hpp"
#include "eng/display.hpp"
#include "eng/timer.hpp"

namespace app::component::block {

class Witch : public eng::Image {
public:
    Witch();

    /// True while the hero hangs from the witch on its rope (set and cleared by the hero).
    bool jointed = false;
    /// The hero was to be hung but its rope could not be made: the first release still moves
    /// the witch back up.
    bool ropeFailed = false;

    /// The rescue: "fall", "rescue", the hero lifted above the top edge after 1000 ms, then held
    /// sinking 1.2 a tick while the sweeper clears the stack; the watch resumes at 2000 ms of the
    /// hold, and a "tap-screen" from then on (or at the latest 5200 ms) ends the hold with "rescued".
    void rescue(const HeroPtr& hero, eng::TimerId watch);
    /// Moves the witch at once to the top centre, just above the visible edge.
    void toUpper();
    /// Pushes an invisible 288-unit square through the top of the stack over 600 ms.
    void removeBlock();

private:
    void startHold(const std::weak_ptr<Hero>& hero, eng::TimerId watch);
};

using WitchPtr = std::shared_ptr<Witch>;

namespace witch {

/// The witch in the group at (x, y), with its static body.
WitchPtr create(eng::Group& group, double x, double y);

}  // namespace witch

}  // namespace app::component::block
