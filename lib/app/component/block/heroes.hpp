#pragma once
// Picks the hero by the player's character number.
#include <string>
#include <vector>

#include "app/component/block/hero.hpp"
#include "eng/object.hpp"

namespace app::component::block {

/// Builds the hero of charId in group: 2 risu, 3 arai, 4 neko, any other number mipo.
HeroPtr createHero(eng::Group& group, int charId, bool isHard);
/// The pictures that hero shows from the start (its parts and its face sheet).
std::vector<std::string> heroPictures(int charId);

}  // namespace app::component::block
