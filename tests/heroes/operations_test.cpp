// What the play asks of a hero: moving it, stopping it, its rest test, the rope to the witch, its
// faces and its sweat drop.
#include <cmath>
#include <deque>

#include "app/component/block/witch.hpp"
#include "app/model/se.hpp"
#include "eng/timer.hpp"
#include "hero_fixture.hpp"

namespace {

using namespace herotest;

// Exercises the operations a play calls on a finished hero, reading their effect from display
// objects, bodies, joints, timers and the sweat sound. Most tests loop over the character numbers,
// since heroes differ in what they carry, how long their rope is and whether they sound. Whether a
// frame runs between a call and its check matters: direct effects are read at once, while joint
// counts and the sweat's following need the engine to advance.
struct Pos {
    double x, y;
};

// Copies the numbers in the order of parts(), so a snapshot stays as it was when the hero moves,
// and equal indexes mean the same part.
std::vector<Pos> partPositions(const Ragdoll& hero) {
    std::vector<Pos> out;
    for (const auto& p : hero.parts()) out.push_back({p->x, p->y});
    return out;
}

TEST_F(HeroTest, SetPosMovesEveryPartAndOnlyTheFirstTwoHeroesCarryTheSweat) {
    for (int charId : {1, 2, 3, 4}) {
        // Starting from setPos(0, 0), the later move to (30, -12) must show up as exactly that
        // shift: a part at y 8 goes to -4.
        auto hero = makeHero(charId, true, 0, 0);
        const auto before = partPositions(*hero);
        const Pos sweat{hero->sweat().x, hero->sweat().y};
        hero->setPos(30, -12);
        const auto after = partPositions(*hero);
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_DOUBLE_EQ(after[i].x, before[i].x + 30) << charId;
            EXPECT_DOUBLE_EQ(after[i].y, before[i].y - 12) << charId;
        }
        // No frame runs before these checks, so the timer that follows the head cannot hide the
        // difference: heroes 3 and 4 leave the drop where it was.
        if (charId <= 2) {
            EXPECT_DOUBLE_EQ(hero->sweat().x, sweat.x + 30) << charId;
            EXPECT_DOUBLE_EQ(hero->sweat().y, hero->part(Role::head)->y - 50) << charId;
        } else {
            EXPECT_DOUBLE_EQ(hero->sweat().x, sweat.x) << charId;
            EXPECT_DOUBLE_EQ(hero->sweat().y, sweat.y) << charId;
        }
        hero->removeSelf();
    }
}

TEST_F(HeroTest, UpPosLiftsThePartsButNotTheSweatAndNothingOnceRemoved) {
    auto hero = makeHero(1, false);
    const auto before = partPositions(*hero);
    const double sweatY = hero->sweat().y;
    hero->upPos(-25);
    auto after = partPositions(*hero);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_DOUBLE_EQ(after[i].y, before[i].y - 25) << hero->parts()[i]->name;
    // Read before any frame runs, so this shows what upPos itself does and not where the follow
    // timer would put the drop.
    EXPECT_DOUBLE_EQ(hero->sweat().y, sweatY);

    hero->removeSelf();
    engine->runFrames(1);
    // The test's own pointer keeps the removed hero alive, so the call is legal and must leave the
    // last positions untouched.
    hero->upPos(-25);
    const auto removed = partPositions(*hero);
    for (size_t i = 0; i < after.size(); ++i) EXPECT_DOUBLE_EQ(removed[i].y, after[i].y);
}

TEST_F(HeroTest, SetVelocityStopsEverythingButTheTail) {
    engine->physics().setGravity(0, 0);
    for (int charId : {1, 2, 3}) {
        auto hero = makeHero(charId, false);
        engine->runFrames(1);
        for (const auto& p : hero->parts()) {
            p->body()->setLinearVelocity(12, -30);
            p->body()->setAngularVelocity(90);
        }
        // The arguments are not used as a speed: the checks expect 0, not 5, for all but the tail,
        // which keeps its (12, -30).
        hero->setVelocity(5, 5);
        for (const auto& p : hero->parts()) {
            const auto [vx, vy] = p->body()->getLinearVelocity();
            // A hero without a tail returns null here, which matches no part, so all its parts are
            // expected to stop.
            const bool tail = p.get() == hero->part(Role::tail);
            EXPECT_NEAR(vx, tail ? 12 : 0, 1e-4) << p->name;
            EXPECT_NEAR(vy, tail ? -30 : 0, 1e-4) << p->name;
            EXPECT_NEAR(p->body()->getAngularVelocity(), 90, 1e-3) << p->name << ": turning is left alone";
        }
        hero->removeSelf();
    }
}

// The newest sample sits at the front of preY, and only the first sixty decide: 59 equal samples
// followed by forty of 303 keep the hero awake, while sixty followed by five of 303 let it rest.
TEST_F(HeroTest, IsAwakeUntilTheNewestSixtySamplesAllMatch) {
    struct Case {
        int equal;         // newest samples equal to 300
        int olderOther;    // then this many older samples of 303
        int oddOneAt59;    // the 60th newest is 300 plus this
        bool awake;
    };
    const Case cases[] = {
        {0, 0, 0, true},   {59, 0, 0, true}, {59, 40, 0, true}, {60, 0, 0, false},
        {60, 5, 0, false}, {70, 0, -2, true}, {70, 0, 2, true}, {120, 0, 0, false},
    };
    auto hero = makeHero(1, false);
    for (const Case& c : cases) {
        hero->preY.assign(static_cast<size_t>(c.equal), 300);
        hero->preY.insert(hero->preY.end(), static_cast<size_t>(c.olderOther), 303);
        // Needs at least sixty samples to exist; both rows that use it have seventy. An offset of
        // 2 in either direction is already movement.
        if (c.oddOneAt59) hero->preY[59] = 300 + c.oddOneAt59;
        EXPECT_EQ(hero->isAwake(300), c.awake) << c.equal << " equal, " << c.olderOther << " older";
    }
    // A torso lying on a whole-pixel line flickers between the two pixels and still rests; wider
    // play does not.
    for (int i = 0; i < 60; ++i) hero->preY[static_cast<size_t>(i)] = 300 - i % 2;
    // The samples alternate between 300 and 299, and the hero rests whichever of the two is the
    // current height.
    EXPECT_FALSE(hero->isAwake(300)) << "one pixel of jitter";
    EXPECT_FALSE(hero->isAwake(299));
    // With 301 among them the samples span 299 to 301, one pixel too many.
    hero->preY[7] = 301;
    EXPECT_TRUE(hero->isAwake(300)) << "two pixels of movement";
    hero->preY.assign(60, 300);
    // One pixel from every sample and still awake: unlike the jitter above, the current height
    // does not occur among the sixty.
    EXPECT_TRUE(hero->isAwake(301)) << "sixty equal samples of another height";
    hero->preY.assign(59, 0);
    EXPECT_TRUE(hero->isAwake(0)) << "fewer than sixty, whatever they are";
}

// Adds the witch that holds the rope. Each test must set it before calling headToAnchor, which
// uses it unchecked.
class Rope : public HeroTest {
protected:
    // Measures to the point 10 below the witch's centre, where the rope is tied, so the result
    // compares directly with the rope's length.
    double headToAnchor(const Ragdoll& hero) const {
        const eng::DisplayObject& head = *hero.part(Role::head);
        return std::hypot(head.x - witch->x, head.y - (witch->y + 10));
    }
    block::WitchPtr witch;
};

// The hero hangs from 10 below the witch's centre and swings, never further than the rope's length.
TEST_F(Rope, HoldsTheHeadWithinItsLengthUntilRemoved) {
    const std::pair<int, double> cases[] = {{1, 120}, {2, 120}, {3, 100}, {4, 100}};
    for (const auto& [charId, length] : cases) {
        witch = block::witch::create(*layer, 150, 60);
        // Even numbers are built hard and odd ones normal, so both sizes hang on a rope within
        // four cases.
        auto hero = makeHero(charId, charId % 2 == 0);
        hero->jointHeadWitch(*witch);
        ASSERT_TRUE(hero->rope()) << charId;
        EXPECT_TRUE(witch->jointed);
        EXPECT_NEAR(hero->rope()->maxLength(), length, 1e-4);
        double longest = 0;
        for (int frame = 0; frame < 180; ++frame) {
            engine->runFrames(1);
            // Keeps the maximum over all 180 frames, since an overstretch in mid-swing would be
            // gone by the end.
            longest = std::max(longest, headToAnchor(*hero));
        }
        EXPECT_LT(longest, length + 1.0) << charId;
        // The upper bound alone would also hold for a head resting near the witch; this one shows
        // that the rope carries the hero, at more than 117 for a length of 120.
        EXPECT_GT(headToAnchor(*hero), length - 3.0) << charId << ": the rope should be taut";

        // Counted while the rope exists, so its removal must show as exactly one less, with the
        // hero's own pivots intact.
        const int joints = engine->physics().jointCount();
        hero->removeJoint(*witch);
        EXPECT_FALSE(witch->jointed);
        EXPECT_EQ(hero->rope(), nullptr);
        engine->runFrames(1);
        EXPECT_EQ(engine->physics().jointCount(), joints - 1);
        // Once dropped, a second removal must not touch a witch that another rope may hold again.
        witch->jointed = true;
        hero->removeJoint(*witch);
        engine->runFrames(1);
        EXPECT_TRUE(witch->jointed);
        EXPECT_EQ(engine->physics().jointCount(), joints - 1);
        engine->runFor(1000);
        EXPECT_GT(headToAnchor(*hero), length + 20) << charId << ": free, the hero falls";
        hero->removeSelf();
        witch->removeSelf();
    }
}

// The count before hanging already includes the hero's pivots, so one more joint means one rope,
// however the second call is handled.
TEST_F(Rope, HangingTwiceKeepsOneRope) {
    witch = block::witch::create(*layer, 160, 60);
    auto hero = makeHero(1, false);
    engine->runFrames(1);
    const int joints = engine->physics().jointCount();
    hero->jointHeadWitch(*witch);
    hero->jointHeadWitch(*witch);
    engine->runFrames(1);
    EXPECT_EQ(engine->physics().jointCount(), joints + 1);
    EXPECT_TRUE(witch->jointed);
}

TEST_F(Rope, AWitchWithoutABodyOrARemovedHeroLeavesEverythingUnchanged) {
    // Made without witch::create, so it has no body for a joint to hold.
    auto bodiless = std::make_shared<block::Witch>();
    layer->insert(bodiless);
    auto hero = makeHero(1, false);
    hero->jointHeadWitch(*bodiless);
    EXPECT_FALSE(bodiless->jointed);
    EXPECT_EQ(hero->rope(), nullptr);

    witch = block::witch::create(*layer, 160, 60);
    hero->removeSelf();
    engine->runFrames(1);
    const int joints = engine->physics().jointCount();
    hero->jointHeadWitch(*witch);
    EXPECT_FALSE(witch->jointed);
    // Set by hand as a marker: if the removed hero still acted on the witch, removeJoint would
    // clear it.
    witch->jointed = true;
    hero->removeJoint(*witch);
    EXPECT_TRUE(witch->jointed);
    EXPECT_EQ(engine->physics().jointCount(), joints);
}

TEST_F(HeroTest, FacesForSuccessAndFailure) {
    struct Case {
        int charId;
        int atStart, onSuccess, onFailure;
    };
    // The squirrel starts on its third face and smiles with the first; the cat's sheet has only two.
    const Case cases[] = {{1, 1, 3, 2}, {2, 3, 1, 2}, {3, 1, 3, 2}, {4, 1, 1, 2}};
    for (const Case& c : cases) {
        auto hero = makeHero(c.charId, false);
        EXPECT_EQ(hero->face().frame(), c.atStart) << c.charId;
        EXPECT_FALSE(hero->face().isPlaying()) << c.charId;
        // Failure comes first so that success has something to change. The cat starts on frame 1
        // and also smiles with it, so only the step from 2 back to 1 shows that success() works.
        hero->failure();
        EXPECT_EQ(hero->face().frame(), c.onFailure) << c.charId;
        hero->success();
        EXPECT_EQ(hero->face().frame(), c.onSuccess) << c.charId;
        hero->removeSelf();
    }
}

TEST_F(HeroTest, SweatShowsAndSoundsByHero) {
    struct Case {
        int charId;
        double shownAlpha;
        bool sounds;
    };
    const Case cases[] = {{1, 1, true}, {2, 1, true}, {3, 1, false}, {4, 0, false}};
    namespace se = app::model::se;
    for (const Case& c : cases) {
        auto hero = makeHero(c.charId, false);
        // The sound state is shared between heroes, so each case starts from silence.
        se::aseOff();
        hero->showAse();
        EXPECT_EQ(hero->sweat().alpha, c.shownAlpha) << c.charId;
        EXPECT_EQ(se::aseActive(), c.sounds) << c.charId;
        se::aseOn();  // some other hero's sweat: a silent hero must leave it sounding
        hero->hideAse();
        EXPECT_EQ(hero->sweat().alpha, 0) << c.charId;
        // A hero that sounds switches the sound off as it hides the drop; heroes 3 and 4 never
        // started it, so they must leave it on.
        EXPECT_EQ(se::aseActive(), !c.sounds) << c.charId;
        hero->removeSelf();
    }
}

TEST_F(HeroTest, SweatFollowsTheTurnedHeadAndStopsWhenTheHeroGoes) {
    const std::pair<int, double> cases[] = {{1, 48}, {2, 48}, {3, 54}, {4, 54}};
    engine->physics().pause();  // the head stays exactly where it is put
    for (const auto& [charId, distance] : cases) {
        auto hero = makeHero(charId, false);
        eng::DisplayObject& head = *hero->part(Role::head);
        head.x = 100;
        head.y = 200;
        head.rotation = 30;
        engine->runFrames(3);  // the 30 ms follow fires within two frames
        // The drop sits at a fixed distance from the head's centre along its upward axis. At 30
        // degrees and 48 that is 100 + 48 × 0.5 = 124 across and 200 - 48 × 0.866, about 158.4,
        // down.
        EXPECT_NEAR(hero->sweat().x, 100 + distance * 0.5, 1e-9) << charId;
        EXPECT_NEAR(hero->sweat().y, 200 - distance * std::cos(M_PI / 6), 1e-9) << charId;
        EXPECT_DOUBLE_EQ(hero->sweat().rotation, 30) << charId;

        // The id is taken before the removal so that the same timer can be looked up afterwards;
        // it must not go on firing for a hero that has left the play.
        const eng::TimerId follow = hero->sweatTimer();
        EXPECT_TRUE(engine->timers().isActive(follow));
        hero->removeSelf();
        engine->runFrames(3);
        EXPECT_FALSE(engine->timers().isActive(follow)) << charId;
    }
}

}  // namespace
