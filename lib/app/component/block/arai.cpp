#include "app/component/block/arai.hpp"

#include "app/component/block/hero_builder.hpp"
#include "appdata/arai2.hpp"

namespace app::component::block::arai {

using namespace hero_builder;

const HeroSpec& recipe() {
    static const HeroSpec s{
        "arai",
        &appdata::arai2::physicsData,
        {
            {Role::torso, "images/tafu/body/1/body_ara.png", "body_ara", 0, 0},
            {Role::head, "", "head_ara1", 9.5, -89},
        },
        {
            {Role::head, 4.75, -54.5, -50, 50, true, true},
        },
        {"images/tafu/body/1/arai-face.png", 234, 240, 3, 1, 3, 2},
        // A bigger drop further out, to clear the wide head; the blip is for heroes 1 and 2 only.
        {0.3, 54, false, true, false},
        100,
    };
    return s;
}

HeroPtr create(eng::Group& group, bool isHard) { return build(group, recipe(), isHard); }

}  // namespace app::component::block::arai
