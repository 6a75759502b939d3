#pragma once
// How the stage keeps a tall stack standing. Only the part of the stack near the screen is
// simulated: blocks far below the visible area are static until the scrolling brings them within
// reach; blocks scrolled far above it (where nobody can see, touch or land on them again) and
// blocks that fell off the side and out of sight (they would pile up on the hill's slopes) are
// removed. This bounds the work of a frame however deep a time attack or a challenge goes, and
// keeps the simulated stack short enough to stand still with the engine's solver settings.
namespace eng {
class Physics;
}

namespace app::view::stage {

struct StackTuning {
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Blocks whose centre lies more than this below the visible bottom edge are frozen.
    double freezeBelow = 72;
    /// Blocks whose centre lies more than this above the visible top edge are removed.
    double dropAbove = 288;
};

/// The settings in use (tests and benchmarks may change them before a play starts).
StackTuning& stackTuning();

/// Applies the solver settings to the world of a new play.
void tuneWorld(eng::Physics& physics);

/// Freezes, thaws and removes the blocks of the current play by where they lie now.
void keepStack();

}  // namespace app::view::stage
