#include "app/component/block/risu.hpp"

#include "app/component/block/hero_builder.hpp"
#include "appdata/risu.hpp"

namespace app::component::block::risu {

using namespace hero_builder;

// Legs and tail have no play (0 to 0) yet stay bodies of their own, so they still collide apart.
const HeroSpec& recipe() {
    static const HeroSpec s{
        "risu",
        &appdata::risu::physicsData,
        {
            {Role::tail, "images/tafu/body/1/tale_risu.png", "tale_risu", -31.5, -3},
            {Role::leftArm, "images/tafu/body/1/left_arm_risu.png", "left_arm_risu", -7, -15},
            {Role::leftLeg, "images/tafu/body/1/left_leg_risu.png", "left_leg_risu", -7, 21},
            {Role::rightLeg, "images/tafu/body/1/right_leg_risu.png", "right_leg_risu", 7, 21},
            {Role::rightArm, "images/tafu/body/1/right_arm_risu.png", "right_arm_risu", 6, -15},
            {Role::torso, "images/tafu/body/1/body_risu.png", "body_risu", 0, 0},
            {Role::head, "", "head_risu", 0, -47},
        },
        {
            {Role::head, 0, -28, -10, 50},
            {Role::leftArm, -5, -18, 0, 60},
            {Role::rightArm, 5, -18.5, -60, 0},
            {Role::leftLeg, -3.75, 17.5, 0, 0},
            {Role::rightLeg, 3.25, 18.5, 0, 0},
            {Role::tail, -8.25, 2, 0, 0},
        },
        // The squirrel starts on its third face and smiles with the first.
        {"images/tafu/body/1/risu-face.png", 70, 110, 3, 3, 1, 2},
        {0, 48, true, true, true},
        120,
    };
    return s;
}

HeroPtr create(eng::Group& group, bool isHard) { return build(group, recipe(), isHard); }

}  // namespace app::component::block::risu
