#pragma once
// What the manager's files share among themselves; not for other modules.
#include <functional>

#include "app/component/block/manager.hpp"
#include "appdata/geometry/shape_set.hpp"
#include "eng/object.hpp"

namespace app::component::block::manager::internal {

/// Block outlines at the manager's scale 0.5, built once for the program.
const appdata::geometry::ShapeSet& blockShapes();

/// Makes `move` follow every "up" until the object has been removed; then the observer stops
/// itself at the next "up".
void observeUp(const eng::WeakObject& object, std::function<void(eng::DisplayObject& obj, double distance)> move);

/// Counts plays: a delayed effect of one play checks it so that it cannot touch the next one.
unsigned playNumber();

/// The hooks of the manager (empty function when none is set).
const HeroFactory& heroFactory();
const ContinueOffer& continueOffer();

/// Starts the hero watch of this hero; returns its timer.
eng::TimerId startWatch(const std::shared_ptr<Hero>& hero, eng::Group& group);

}  // namespace app::component::block::manager::internal
