#include "app/component/block/neko.hpp"

#include "app/component/block/hero_builder.hpp"
#include "appdata/neko.hpp"

namespace app::component::block::neko {

using namespace hero_builder;

const HeroSpec& recipe() {
    static const HeroSpec s{
        "neko",
        &appdata::neko::physicsData,
        {
            {Role::torso, "images/tafu/body/1/body_neko.png", "body_neko", 0, 0},
            {Role::head, "", "head_neko", -10.5, -98},
        },
        {
            {Role::head, -8, -71.5, -40, 40, true, true},
        },
        // Its sheet holds only the normal and the failure face: on success it keeps the normal one.
        {"images/tafu/body/1/neko-face.png", 197, 236, 2, 1, 1, 2},
        // The cat keeps its composure: the drop is built and follows the head but never shows.
        {0.3, 54, false, false, false},
        100,
    };
    return s;
}

HeroPtr create(eng::Group& group, bool isHard) { return build(group, recipe(), isHard); }

}  // namespace app::component::block::neko
