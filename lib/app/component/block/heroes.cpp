/*
 * Maps a character number to a hero, once to build it and once to list its pictures. The two
 * switches must agree: a number added to only one of them would build one hero and list another's
 * pictures, because unmatched numbers, zero and negatives included, fall to mipo.
 */
#include "app/component/block/heroes.hpp"

#include "app/component/block/arai.hpp"
#include "app/component/block/hero_builder.hpp"
#include "app/component/block/mipo.hpp"
#include "app/component/block/neko.hpp"
#include "app/component/block/risu.hpp"

namespace app::component::block {

HeroPtr createHero(eng::Group& group, int charId, bool isHard) {
    switch (charId) {
        case 2: return risu::create(group, isHard);
        case 3: return arai::create(group, isHard);
        case 4: return neko::create(group, isHard);
        default: return mipo::create(group, isHard);
    }
}

std::vector<std::string> heroPictures(int charId) {
    switch (charId) {
        case 2: return hero_builder::pictures(risu::recipe());
        case 3: return hero_builder::pictures(arai::recipe());
        case 4: return hero_builder::pictures(neko::recipe());
        default: return hero_builder::pictures(mipo::recipe());
    }
}

}  // namespace app::component::block
