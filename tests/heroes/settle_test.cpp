// Every hero, dropped on a flat floor, comes to rest as one figure: no part flies off, no pivot
// comes apart, and (all but hero 1, which still rocks) nothing moves after a few seconds.
// Set MIPOTAFU_HERO_SHOTS to a folder to get a picture of each.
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
    if (const char* dir = std::getenv("MIPOTAFU_HERO_SHOTS")) {
        std::filesystem::create_directories(dir);
        const auto file = std::filesystem::path(dir) / (hero->name + (isHard ? "-hard" : "-normal") + ".png");
        EXPECT_TRUE(engine->screenshot(file));
    }

    for (Role role : kAllRoles) {
        const eng::Joint* pin = hero->pivot(role);
        if (pin) {
            EXPECT_LT(pivotGap(*pin), 0.5) << block::hero_builder::roleName(role) << " came loose";
        }
    }
    const eng::Bounds torso = hero->part(Role::torso)->worldBounds();
    for (const auto& part : hero->parts()) {
        EXPECT_LT(part->y, floorTop) << part->name << " sank through the floor";
        EXPECT_LT(std::hypot(part->x - hero->getBodyX(), part->y - hero->getBodyPos()),
                  std::max(torso.xMax - torso.xMin, torso.yMax - torso.yMin))
            << part->name << " flew off";
    }

    if (charId == 1) GTEST_SKIP() << "hero 1 keeps rocking on its feet (see the leg limits)";
    engine->runFor(3000);
    for (const auto& part : hero->parts()) {
        b2Body* b = raw(part.get());
        ASSERT_TRUE(b) << part->name;
        EXPECT_LT(b->GetLinearVelocity().Length() * eng::Physics::unitsPerMetre, 1.0) << part->name << " still moves";
        EXPECT_LT(std::abs(b->GetAngularVelocity()), 0.05) << part->name << " still turns";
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
