#pragma once
// What the bot sees of a play, as a player would: the hero, the blocks on the screen that a finger
// can reach, and how deep the hero has come. Nothing here looks at what is still to be built.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/component/block/block.hpp"

namespace eng {
class Engine;
}
namespace app::view::stage {
class StageScene;
}

namespace autoplay {

/// A block that can still be knocked away, with a point on it that a touch would hit first.
struct Target {
    std::uint64_t id = 0;  ///< the block's object id
    double x = 0, y = 0;   ///< where to touch (content units)
    int cells = 0;         ///< what knocking it scores in cells (0 for a switch)
    bool isSwitch = false;
};

struct HeroSight {
    double x = 0, y = 0;  ///< the torso
};

/// The stage scene while it is the current scene, else nullptr.
app::view::stage::StageScene* stageScene(eng::Engine& engine);
/// The hero of the running play, if there is one on the stage. How deep it has come is its y plus
/// what the stage has scrolled, which the bot counts from the "up" events it sees.
std::optional<HeroSight> hero();
/// The y of the ground's centre, once the ground has been built.
std::optional<double> groundY();
/// Whether a continue offer is on the screen (fading in or counting down; not once it closes).
bool offerOpen(eng::Engine& engine);
/// Whether a player would tap now: a hero on the stage, no offer, panel or alert over it and the
/// world running. Only the offer on screen counts, not that it was made: after a video the play
/// goes on with the rescued hero.
bool readyForATap(eng::Engine& engine);
/// Every block on screen that answers a touch, in the order the stack was built, each with the
/// first of its cells that a touch reaches (a block hidden under another is left out).
std::vector<Target> targets(eng::Engine& engine);
/// Points on the hero's parts where a tap gives it a little push (and touches no block behind it):
/// how a player nudges a hero that has come to rest on something it cannot knock away.
std::vector<Target> nudges(eng::Engine& engine);
/// Cells of the blocks among `ids` that are still on screen (or below it, to come up with the
/// scrolling) and can still be knocked away.
int reachableCells(eng::Engine& engine, const std::vector<Target>& among);

}  // namespace autoplay
