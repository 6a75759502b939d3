#pragma once
// What every hero offers the play: the ragdoll's group with the operations the hero watch, the
// witch and the stage call. The four heroes (mipo, risu, arai, neko) each build one.
#include <deque>
#include <memory>

#include "eng/object.hpp"

namespace app::component::block {

class Witch;

/// The mark on every body part of the hero (the grumbo), by which the ground knows it has landed:
/// `part.is<Grumbo>()`.
struct Grumbo {};

class Hero : public eng::Group {
public:
    /// Torso heights sampled by the hero watch, newest first (whole units).
    std::deque<int> preY;
    /// Height to which the witch lifts its rope anchor at the start of a play.
    double startY = 120;

    /// Moves every part by (dx, dy); heroes with a sweat drop move it along and put it 50 above the head.
    virtual void setPos(double dx, double dy) = 0;
    /// Zeroes the linear velocity of the parts that count (the tail keeps its own).
    virtual void setVelocity(double ignoredX = 0, double ignoredY = 0) = 0;
    /// Adds dy to the y of every part; nothing once the torso has been removed.
    virtual void upPos(double dy) = 0;
    virtual double getBodyPos() const = 0;  ///< the torso's y
    virtual double getBodyX() const = 0;    ///< the torso's x
    virtual double getHeadX() const = 0;    ///< the head's x
    /// False only when preY holds at least 60 samples and the newest 60 all equal y.
    bool isAwake(int y) const;
    /// A rope from the head's centre to 10 below the witch's centre; sets the witch's jointed flag.
    virtual void jointHeadWitch(Witch& witch) = 0;
    /// Drops the rope, if any, and clears the witch's jointed flag.
    virtual void removeJoint(Witch& witch) = 0;
    virtual void success() = 0;  ///< the success face
    virtual void failure() = 0;  ///< the failure face
    virtual void showAse() = 0;  ///< the sweat drop (and, for some heroes, the sweat sound)
    virtual void hideAse() = 0;
};

using HeroPtr = std::shared_ptr<Hero>;

}  // namespace app::component::block
