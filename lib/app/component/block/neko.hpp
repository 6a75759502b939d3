#pragma once
// Hero 4, the cat: a torso and a head; it never shows a sweat drop.
#include "app/component/block/hero.hpp"
#include "eng/object.hpp"

namespace app::component::block::hero_builder {
struct HeroSpec;
}

namespace app::component::block::neko {

/// Builds the hero at the origin of group (bigger when isHard) and returns it.
HeroPtr create(eng::Group& group, bool isHard);
/// What the hero is built from.
const hero_builder::HeroSpec& recipe();

}  // namespace app::component::block::neko
