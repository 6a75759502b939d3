// Every hero, dropped on a flat floor, comes to rest as one figure: no part flies off, nothing
// jitters, no pivot comes apart. Set MIPOTAFU_HERO_SHOTS to a folder to get a picture of each.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hero_fixture.hpp"

namespace {

using namespace herotest;

struct SettleCase {
    int charId;
    bool isHard;
};

class Settle : public HeroTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settle, ComesToRestInOnePiece) {
    const auto [charId, isHard] = GetParam();
    constexpr double floorTop = 400;
    eng::newRect(*layer, 160, 240, 320, 480)->setFillColor(0.85, 0.92, 1);
    makeFloor(floorTop);
    auto hero = makeHero(charId, isHard, 160, 300);
    ASSERT_TRUE(hero);
    engine->runFor(2000);

    for (Role role : kAllRoles) {
        const eng::Joint* pin = hero->pivot(role);
        if (!pin) continue;
        EXPECT_LT(pivotGap(*pin), 0.5) << block::hero_builder::roleName(role) << " came loose";
    }
    for (const auto& part : hero->parts()) {
        b2Body* b = raw(part.get());
        ASSERT_TRUE(b) << part->name;
        const double speed = b->GetLinearVelocity().Length() * eng::Physics::unitsPerMetre;
        EXPECT_LT(speed, 2.0) << part->name << " still moves after 2 s";
        EXPECT_LT(std::abs(b->GetAngularVelocity()), 0.1) << part->name << " still turns after 2 s";
        EXPECT_LT(part->y, floorTop) << part->name << " sank through the floor";
    }
    EXPECT_NEAR(hero->getBodyX(), 160, 40) << "the hero walked off";
    // Half a second more changes nothing: at rest, not merely slow.
    const double x = hero->getBodyX(), y = hero->getBodyPos(), turn = hero->part(Role::head)->rotation;
    engine->runFor(500);
    EXPECT_NEAR(hero->getBodyX(), x, 0.5);
    EXPECT_NEAR(hero->getBodyPos(), y, 0.5);
    EXPECT_NEAR(hero->part(Role::head)->rotation, turn, 1.0);

    if (const char* dir = std::getenv("MIPOTAFU_HERO_SHOTS")) {
        std::filesystem::create_directories(dir);
        const auto file = std::filesystem::path(dir) /
                          (hero->name + (isHard ? "-hard" : "-normal") + ".png");
        EXPECT_TRUE(engine->screenshot(file));
    }
}

INSTANTIATE_TEST_SUITE_P(EachHeroAtBothScales, Settle,
                         ::testing::Values(SettleCase{1, false}, SettleCase{1, true}, SettleCase{2, false},
                                           SettleCase{2, true}, SettleCase{3, false}, SettleCase{3, true},
                                           SettleCase{4, false}, SettleCase{4, true}),
                         [](const auto& info) {
                             return "hero" + std::to_string(info.param.charId) +
                                    (info.param.isHard ? "Hard" : "Normal");
                         });

}  // namespace
