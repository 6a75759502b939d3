#pragma once
// When a hero that has come to rest counts as landed on the hill.
#include "app/component/block/hero.hpp"
#include "eng/object.hpp"

namespace app::component::block::landing {

/// Whether some part of the hero touches a body that itself touches the hill: a hero lying on an
/// anpan or a stone that rests on the hill is as far down as it will ever come.
bool restsOnHillBody(const Hero& hero, const eng::DisplayObject& hill);

}  // namespace app::component::block::landing
