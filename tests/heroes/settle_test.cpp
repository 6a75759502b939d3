// Every hero, dropped on a flat floor (the top of a stack) and on the hill's flat top, in both modes, comes
// to rest standing as one figure: no part flies off, no pivot comes apart, the torso stays upright, and
// nothing moves after a few seconds.
// Set MIPOTAFU_HERO_SHOTS to a folder to get a picture of each.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "appdata/bed3.hpp"
#include "hero_fixture.hpp"

namespace {

using namespace herotest;

struct SettleCase {
    int charId;
    bool isHard;
    bool onHill = false;
};

class Settle : public HeroTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settle, ComesToRestInOnePiece) {
    const auto [charId, isHard, onHill] = GetParam();
    constexpr double floorTop = 400;
    eng::newRect(*layer, 160, 240, 320, 480)->setFillColor(0.85, 0.92, 1);
    if (onHill) {
        // The ground as the stage builds it, its flat top (y -107 in its own units, at scale 0.5) at floorTop.
        auto hill = eng::newImage(*layer, "images/tafu/hill.png");
        hill->xScale = hill->yScale = 0.5;
        hill->x = 160;
        hill->y = floorTop + 107 * 0.5;
        engine->physics().addBody(*hill, eng::BodyType::static_, appdata::bed3::physicsData(0.5).get("hill"));
    } else {
        makeFloor(floorTop);
    }
    auto hero = makeHero(charId, isHard, 160, 300);
    ASSERT_TRUE(hero);
    engine->runFor(2000);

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

    engine->runFor(4000);  // a head that tips over to its limit takes a few seconds to get there
    if (const char* dir = std::getenv("MIPOTAFU_HERO_SHOTS")) {
        std::filesystem::create_directories(dir);
        const std::string name = hero->name + (isHard ? "-hard" : "-normal") + (onHill ? "-hill" : "");
        const auto file = std::filesystem::path(dir) / (name + ".png");
        EXPECT_TRUE(engine->screenshot(file));
    }
    const double lean = std::remainder(hero->part(Role::torso)->rotation, 360.0);
    EXPECT_LT(std::abs(lean), 20) << "the torso leans " << lean << " degrees: the hero tipped over";
    for (const auto& part : hero->parts()) {
        b2Body* b = raw(part.get());
        ASSERT_TRUE(b) << part->name;
        EXPECT_LT(b->GetLinearVelocity().Length() * eng::Physics::unitsPerMetre, 1.0) << part->name << " still moves";
        EXPECT_LT(std::abs(b->GetAngularVelocity()), 0.05) << part->name << " still turns";
    }
}

INSTANTIATE_TEST_SUITE_P(EachHeroAtBothScales, Settle,
                         ::testing::ValuesIn([] {
                             std::vector<SettleCase> all;
                             for (int id = 1; id <= 4; ++id)
                                 for (bool hard : {false, true})
                                     for (bool hill : {false, true}) all.push_back({id, hard, hill});
                             return all;
                         }()),
                         [](const auto& info) {
                             return "hero" + std::to_string(info.param.charId) +
                                    (info.param.isHard ? "Hard" : "Normal") + (info.param.onHill ? "OnHill" : "");
                         });

}  // namespace

namespace {

using namespace herotest;

// A hero knocked over onto its side lies still: its torso holds one whole-pixel height for the 60
// samples the landing needs (a ragdoll whose tightly limited joints kept working would creep).
// Heroes 1 and 2 are the ones with the tightly limited joints (legs, tail); 3 and 4 have one joint.
TEST_F(HeroTest, AHeroOnItsSideLiesStillLongEnoughToLand) {
    struct Case {
        int charId;
        double push;  // sideways impulse on the head, N·s
    };
    for (const Case c : {Case{1, -8}, Case{1, 8}, Case{2, -8}, Case{2, 8}}) {
        SCOPED_TRACE("hero " + std::to_string(c.charId) + ", push " + std::to_string(c.push));
        layer->removeSelf();
        engine->runFrames(2);
        layer = eng::newGroup(engine->root());
        makeFloor(400);
        auto hero = makeHero(c.charId, false, 160, 330);
        ASSERT_TRUE(hero);
        engine->runFrames(30);
        const auto* head = hero->part(Role::head);
        head->body()->applyLinearImpulse(c.push, 0, head->x, head->y);
        engine->runFor(4000);
        EXPECT_GT(std::abs(std::remainder(hero->part(Role::torso)->rotation, 360.0)), 45) << "still upright";
        int run = 0, longest = 0, previous = 0;
        for (int f = 0; f < 180; ++f) {
            engine->runFrames(1);
            const int y = static_cast<int>(std::floor(hero->getBodyPos()));
            run = f > 0 && y == previous ? run + 1 : 1;
            previous = y;
            longest = std::max(longest, run);
        }
        EXPECT_GE(longest, 60);
    }
}

}  // namespace

namespace {

using namespace herotest;

// A hero held up by its torso (as the rope or a ledge may hold it) lets its limbs hang still against
// their limits. A leg whose narrow range the solver kept putting back would spin on in place, and its
// foot would drag whatever it touches.
TEST_F(HeroTest, LimbsOfAHeroHeldUpByItsTorsoHangStill) {
    for (int charId = 1; charId <= 4; ++charId)
        for (bool isHard : {false, true}) {
            SCOPED_TRACE("hero " + std::to_string(charId) + (isHard ? " hard" : " normal"));
            auto hero = makeHero(charId, isHard, 160, 200);
            ASSERT_TRUE(hero);
            hero->part(Role::torso)->body()->setBodyType(eng::BodyType::static_);
            engine->runFor(3000);
            for (const auto& part : hero->parts())
                EXPECT_LT(std::abs(part->body()->getAngularVelocity()), 1) << part->name << ", degrees a second";
            hero->removeSelf();
            engine->runFrames(1);
        }
}

}  // namespace
