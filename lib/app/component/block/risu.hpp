#pragma once
// Hero 2, the squirrel: a seven-part ragdoll whose legs and tail are pinned rigidly to its torso.
#include "app/component/block/hero.hpp"
#include "eng/object.hpp"

namespace app::component::block::hero_builder {
struct HeroSpec;
}

namespace app::component::block::risu {

/// Builds the hero at the origin of group (bigger when isHard) and returns it.
HeroPtr create(eng::Group& group, bool isHard);
/// What the hero is built from.
const hero_builder::HeroSpec& recipe();

}  // namespace app::component::block::risu
