/*
 * Describes one hero as a table of parts, attachment points, face sheet and settings, and passes
 * it to the shared builder, so the figure is changed by editing numbers rather than code.
 */
#include "app/component/block/mipo.hpp"

#include "app/component/block/hero_builder.hpp"
#include "appdata/mipoC.hpp"

namespace app::component::block::mipo {

using namespace hero_builder;

// Built once and shared by later heroes. Each of the seven parts except the torso has one row in
// the second list, giving its attachment point and range of play; a part added above needs its row
// there too.
const HeroSpec& recipe() {
    static const HeroSpec s{
        "mipo",
        &appdata::mipoC::physicsData,
        {
            {Role::tail, "images/tafu/body/1/tail.png", "tail", 28.5, 15},
            {Role::leftArm, "images/tafu/body/1/left_arm.png", "left_arm", -29.1, -24.75},
            {Role::leftLeg, "images/tafu/body/1/left_leg.png", "left_leg", -25, 26.5},
            {Role::rightLeg, "images/tafu/body/1/right_leg.png", "right_leg", 19, 27},
            {Role::rightArm, "images/tafu/body/1/right_arm.png", "right_arm", 22.65, -28.15},
            {Role::torso, "images/tafu/body/1/body.png", "body", 0, 0},
            {Role::head, "", "head", 0, -81.5},
        },
        {
            {Role::head, 0, -51.5, -40, 40, false, true},
            {Role::leftArm, -17.65, -37.67, -15, 50},
            {Role::rightArm, 12, -39.65, -25, 15},
            {Role::leftLeg, -11.5, 23.1, 0, 4},
            {Role::rightLeg, 7.23, 27.4, -4, 0},
            {Role::tail, 17.95, 18.8, -10, 0},
        },
        {"images/tafu/body/1/mipo-face.png", 162, 171, 3, 1, 3, 2},
        {0, 48, true, true, true},
        120,
    };
    return s;
}

HeroPtr create(eng::Group& group, bool isHard) { return build(group, recipe(), isHard); }

}  // namespace app::component::block::mipo
