// How each hero is put together: which hero a character number gets, where its parts and pivots
// sit (the art's own figures say where), how far the head turns, and what collides with what.
#include <box2d/box2d.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "appdata/geometry/heroes.hpp"
#include "eng/timer.hpp"
#include "hero_fixture.hpp"

namespace {

using namespace herotest;
using block::hero_builder::roleName;

// Builds each hero through createHero and checks the result from three sides: the display tree,
// the joints between the parts and the Box2D bodies beneath them. Expected positions come from the
// art's figure table, while head limits, tap forces and colliding pairs are listed here. Tests
// that build several heroes remove each one before the next, so that leftovers cannot be hit,
// tapped or counted. Where forces are measured, gravity is switched off first so that only the
// force under test acts.
TEST_F(HeroTest, CharacterNumberPicksTheHeroAndOthersGetHeroOne) {
    // The second row holds numbers outside 1 to 4, including zero and a negative one; they fall
    // back to hero one instead of failing.
    const std::pair<int, const char*> cases[] = {{1, "mipo"}, {2, "risu"}, {3, "arai"}, {4, "neko"},
                                                 {0, "mipo"}, {5, "mipo"}, {-1, "mipo"}, {99, "mipo"}};
    for (const auto& [charId, name] : cases) {
        auto hero = makeHero(charId, false);
        ASSERT_TRUE(hero) << charId;
        EXPECT_EQ(hero->name, name) << charId;
        EXPECT_EQ(hero->parent(), layer.get());
        EXPECT_TRUE(hero->preY.empty());
        EXPECT_EQ(hero->startY, 120);
        for (const auto& part : hero->parts()) {
            EXPECT_TRUE(part->is<block::Grumbo>()) << part->name;
            ASSERT_TRUE(part->body()) << part->name;
            EXPECT_EQ(part->body()->bodyType(), eng::BodyType::dynamic) << part->name;
        }
        // The drop is hidden by alpha alone; its animation already runs while it is invisible.
        EXPECT_EQ(hero->sweat().alpha, 0);
        EXPECT_TRUE(hero->sweat().isPlaying());
        EXPECT_EQ(hero->sweat().sequence(), "ase");
        hero->removeSelf();
    }
}

// The art tool draws each part from a figure table; the ragdoll must put the same parts in the
// same places and stack them the same way, or the pictures and the bodies part company.
TEST_F(HeroTest, PartsAndPivotsSitWhereTheArtDrawsThem) {
    for (const auto& figure : appdata::geometry::heroFigures()) {
        for (bool isHard : {false, true}) {
            SCOPED_TRACE(figure.name + (isHard ? " hard" : " normal"));
            // Calls createHero directly, not makeHero, because makeHero's setPos would shift the
            // parts away from the table's coordinates.
            auto hero = std::dynamic_pointer_cast<Ragdoll>(block::createHero(*layer, figure.id, isHard));
            ASSERT_TRUE(hero);
            // The table is drawn at scale 0.5, so k converts its positions to the hero's scale:
            // 0.25 / 0.5 = 0.5 for normal and 0.375 / 0.5 = 0.75 for hard. A part at x 40 belongs
            // at 20 or 30.
            const double s = isHard ? 0.375 : 0.25, k = s / 0.5;
            ASSERT_EQ(hero->parts().size(), figure.parts.size());
            // One child more than there are parts: the sweat drop.
            ASSERT_EQ(hero->numChildren(), static_cast<int>(figure.parts.size()) + 1);
            for (size_t i = 0; i < figure.parts.size(); ++i) {
                const auto& art = figure.parts[i];
                const auto& part = *hero->parts()[i];
                EXPECT_EQ(hero->child(static_cast<int>(i)).get(), &part) << "stacking order";
                EXPECT_EQ(part.name, figure.name + "." + art.role);
                EXPECT_DOUBLE_EQ(part.x, art.x * k) << art.role;
                EXPECT_DOUBLE_EQ(part.y, art.y * k) << art.role;
                EXPECT_DOUBLE_EQ(part.xScale, s) << art.role;
                // Width and height are compared without k, since the scale is carried by xScale
                // and not by the part's own size.
                EXPECT_DOUBLE_EQ(part.width(), art.width) << art.role;
                EXPECT_DOUBLE_EQ(part.height(), art.height) << art.role;
                if (auto* image = dynamic_cast<const eng::Image*>(&part)) {
                    EXPECT_EQ(image->path(), art.image);
                }
            }
            EXPECT_EQ(hero->child(hero->numChildren() - 1).get(), &hero->sweat()) << "the sweat drop is on top";
            for (const auto& pin : figure.joints) {
                Role role{};
                // The table names its joints in text, so the role is found by comparing names.
                for (Role r : kAllRoles)
                    if (pin.role == roleName(r)) role = r;
                const eng::Joint* joint = hero->pivot(role);
                ASSERT_TRUE(joint && joint->raw()) << pin.role;
                EXPECT_TRUE(joint->isLimitEnabled()) << pin.role;
                // Box2D gives the anchor in world metres, so it is multiplied by unitsPerMetre. It
                // can be compared with the table directly because the hero has not been moved and
                // no frame has run.
                const b2Vec2 a = joint->raw()->GetAnchorA();
                // Pins marked xUnscaled keep their x in both sizes: an x of 10 stays 10, where
                // another pin would go to 5 or 7.5. The tolerance allows for Box2D's single
                // precision floats.
                EXPECT_NEAR(a.x * eng::Physics::unitsPerMetre, pin.xUnscaled ? pin.x : pin.x * k, 1e-4) << pin.role;
                EXPECT_NEAR(a.y * eng::Physics::unitsPerMetre, pin.y * k, 1e-4) << pin.role;
            }
            hero->removeSelf();
        }
    }
}

// One row of the head limit table: a hero, its size and the range its neck joint allows.
struct HeadCase {
    int charId;
    bool isHard;
    double lower, upper;  // degrees the head may turn against the torso
};

class HeadTurn : public HeroTest, public ::testing::WithParamInterface<HeadCase> {
protected:
    /// Twists the head with a pure torque for 1.5 s and returns its angle against the torso.
    double twistHead(Ragdoll& hero, double direction) {
        eng::DisplayObject& head = *hero.part(Role::head);
        eng::DisplayObject& torso = *hero.part(Role::torso);
        for (int frame = 0; frame < 90; ++frame) {
            // Equal and opposite forces 10 above and 10 below the centre cancel as a push and
            // leave only a turn. With direction +1 the top is pushed right and the bottom left,
            // which is clockwise and raises the rotation.
            const double f = 400 * direction, arm = 10;
            head.body()->applyForce(f, 0, head.x, head.y - arm);
            head.body()->applyForce(-f, 0, head.x, head.y + arm);
            // Box2D clears forces after each step, so the pair has to be applied again before
            // every frame.
            engine->runFrames(1);
        }
        return head.rotation - torso.rotation;
    }
};

// The second twist starts from the upper stop, so the head sweeps through its whole range before
// it meets the lower one.
TEST_P(HeadTurn, StopsAtItsLimitBothWays) {
    const HeadCase c = GetParam();
    engine->physics().setGravity(0, 0);
    auto hero = makeHero(c.charId, c.isHard);
    // A static torso cannot be turned by the joint's reaction, so the whole twist goes into the
    // neck.
    hero->part(Role::torso)->body()->setBodyType(eng::BodyType::static_);
    EXPECT_NEAR(twistHead(*hero, +1), c.upper, 2.0);
    EXPECT_NEAR(twistHead(*hero, -1), c.lower, 2.0);
}

// Hard widens the range by half for heroes 1, 3 and 4, as 25 becomes 37.5; hero 2 keeps its
// lopsided -10 to 50 in both sizes.
INSTANTIATE_TEST_SUITE_P(Heroes, HeadTurn,
                         ::testing::Values(HeadCase{1, false, -20, 20}, HeadCase{1, true, -30, 30},
                                           HeadCase{2, false, -10, 50}, HeadCase{2, true, -10, 50},
                                           HeadCase{3, false, -25, 25}, HeadCase{3, true, -37.5, 37.5},
                                           HeadCase{4, false, -20, 20}, HeadCase{4, true, -30, 30}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite; this gives names such as hero3Hard.
                             return "hero" + std::to_string(info.param.charId) + (info.param.isHard ? "Hard" : "Normal");
                         });

// A point on the part where no other part of the hero lies.
std::optional<std::pair<double, double>> pointOnlyOn(const Ragdoll& hero, const eng::DisplayObject& part) {
    // Tries a grid of half-unit steps from the top row down and returns the first match, so the
    // same pose gives the same point.
    const eng::Bounds b = part.worldBounds();
    for (double y = b.yMin + 0.5; y < b.yMax; y += 0.5)
        for (double x = b.xMin + 0.5; x < b.xMax; x += 0.5) {
            if (!part.hitTest(x, y)) continue;
            bool alone = true;
            for (const auto& other : hero.parts())
                if (other.get() != &part && other->hitTest(x, y)) alone = false;
            if (alone) return std::make_pair(x, y);
        }
    // Reached when other parts cover every grid point of this one; the caller reports it as a
    // failed case.
    return std::nullopt;
}

// With no gravity the only push is the tap's, so the hero's momentum after one frame is force × 1/60 s.
TEST_F(HeroTest, TapsPushThePartUpAndStillReachTheStage) {
    struct Case {
        int charId;
        Role role;
        double force;
    };
    // A force of 0 stands for a part without a tap listener: the tail takes no push, but the tap
    // must still get through to the stage.
    const Case cases[] = {{1, Role::torso, 400},   {1, Role::head, 400},     {1, Role::leftArm, 200},
                          {1, Role::rightArm, 200}, {1, Role::leftLeg, 200},  {1, Role::rightLeg, 200},
                          {1, Role::tail, 0},       {2, Role::torso, 400},    {2, Role::tail, 0},
                          {3, Role::head, 400},     {4, Role::torso, 400}};
    engine->physics().setGravity(0, 0);
    // Added to the layer before any hero, so it lies behind them and hears only the taps that pass
    // through.
    auto background = eng::newRect(*layer, 160, 240, 320, 480);
    int stageTaps = 0;
    background->addTapListener([&](const eng::TapEvent&) { return ++stageTaps, true; });
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.charId) + " " + roleName(c.role);
        auto hero = makeHero(c.charId, false);
        engine->runFrames(1);
        const eng::DisplayObject& part = *hero->part(c.role);
        // A tap passes through every part under it, so each case taps where only its part lies.
        const auto at = pointOnlyOn(*hero, part);
        ASSERT_TRUE(at) << "no spot to tap the " << what;
        EXPECT_EQ(part.hasTapListeners(), c.force > 0) << what;
        const int before = stageTaps;
        tap(at->first, at->second);
        engine->runFrames(1);
        // Summed over all the bodies, because the joints spread the push within the frame; their
        // inner forces cancel, so the total still equals the tap's own impulse.
        const b2Vec2 p = momentum(*hero);
        // Negative is up, as y points down: a force of 400 gives -400 / 60, about -6.67, and 200
        // gives about -3.33.
        EXPECT_NEAR(p.y, -c.force / 60, 1e-3) << what;
        EXPECT_NEAR(p.x, 0, 1e-3) << what;
        EXPECT_EQ(stageTaps, before + 1) << "the tap on the " << what << " was swallowed";
        hero->removeSelf();
    }
}

// Box2D decides (its filter, and no contact across a joint): these are the pairs of parts that touch.
TEST_F(HeroTest, OnlyTheListedPartsOfAHeroCollideWithEachOther) {
    using Pair = std::pair<Role, Role>;
    // Each pair must be written with the lower Role first, because the loop below only asks about
    // b greater than a. An empty set means that no two parts of that hero touch.
    const std::pair<int, std::set<Pair>> cases[] = {
        {1,
         {{Role::leftArm, Role::rightArm}, {Role::leftArm, Role::leftLeg}, {Role::leftArm, Role::rightLeg},
          {Role::rightArm, Role::leftLeg}, {Role::rightArm, Role::rightLeg}, {Role::leftLeg, Role::rightLeg}}},
        {2, {{Role::leftLeg, Role::rightLeg}}},
        {3, {}},
        {4, {}},
    };
    auto floor = makeFloor(400);
    // Asks the world's own filter instead of waiting for contacts, so the answer does not depend
    // on how the parts happen to lie.
    b2ContactFilter* filter = engine->physics().world()->GetContactManager().m_contactFilter;
    auto collide = [&](const eng::DisplayObject& a, const eng::DisplayObject& b) {
        // A joint that does not let its two bodies collide rules out contact whatever the filter
        // says, so this is checked first.
        for (const b2JointEdge* e = raw(&a)->GetJointList(); e; e = e->next)
            if (e->other == raw(&b) && !e->joint->GetCollideConnected()) return false;
        bool any = false;
        for (b2Fixture* fa = raw(&a)->GetFixtureList(); fa; fa = fa->GetNext())
            for (b2Fixture* fb = raw(&b)->GetFixtureList(); fb; fb = fb->GetNext()) any |= filter->ShouldCollide(fa, fb);
        return any;
    };
    for (const auto& [charId, expected] : cases) {
        auto hero = makeHero(charId, false);
        for (Role a : kAllRoles) {
            const eng::DisplayObject* pa = hero->part(a);
            if (!pa) continue;
            EXPECT_TRUE(collide(*pa, *floor)) << charId << " " << roleName(a) << " and the floor";
            for (Role b : kAllRoles) {
                const eng::DisplayObject* pb = hero->part(b);
                // Skips roles the hero lacks, a part against itself and the mirrored pair.
                if (!pb || b <= a) continue;
                EXPECT_EQ(collide(*pa, *pb), expected.count({a, b}) > 0) << charId << " " << roleName(a) << " and " << roleName(b);
            }
        }
        hero->removeSelf();
    }
}

}  // namespace
