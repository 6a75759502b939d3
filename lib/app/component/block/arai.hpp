#pragma once
// Hero 3, the raccoon: a torso and a head; its sweat drop shows without a sound.
#include "app/component/block/hero.hpp"
#include "eng/object.hpp"

namespace app::component::block::hero_builder {
struct HeroSpec;
}

namespace app::component::block::arai {

/// Builds the hero at the origin of group (bigger when isHard) and returns it.
HeroPtr create(eng::Group& group, bool isHard);
/// What the hero is built from.
const hero_builder::HeroSpec& recipe();

}  // namespace app::component::block::arai
