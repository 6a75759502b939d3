/*
 * Drops one hero on the floor and prints 32 samples, each the fastest part's speed, the torso's x
 * and its rotation. H picks the hero, and V names a change made to its bodies after the first
 * frame. There are no expectations, so the printed line is the result.
 */
#include <cstdio>
#include <cstdlib>
#include "hero_fixture.hpp"
namespace {
using namespace herotest;
class Diag : public HeroTest {};
TEST_F(Diag, Timeline) {
    const char* v = std::getenv("V");
    std::string variant = v ? v : "";
    int id = std::atoi(std::getenv("H") ? std::getenv("H") : "1");
    makeFloor(400);
    auto hero = makeHero(id, false, 160, 300);
    engine->runFrames(1);
    for (auto& p : hero->parts()) {
        auto* b = raw(p.get());
        if (variant == "damp") b->SetAngularDamping(1);
        if (variant == "ldamp") b->SetLinearDamping(0.5);
        if (variant == "nolimbs" && p.get() != hero->part(Role::torso) && p.get() != hero->part(Role::head)) p->removeSelf();
        if (variant == "torso" && p.get() != hero->part(Role::torso)) p->removeSelf();
        if (variant == "fric") for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->SetFriction(1);
    }
    for (int i = 0; i < 32; ++i) {
        engine->runFor(250);
        double maxv = 0;
        // The nolimbs and torso variants remove parts, so raw() is tested before a speed is read.
        for (auto& p : hero->parts()) if (raw(p.get())) maxv = std::max(maxv, (double)raw(p.get())->GetLinearVelocity().Length() * 30);
        std::printf(" %.1f/%.0f/%.0f", maxv, hero->getBodyX(), hero->part(Role::torso)->rotation);
    }
    std::printf("\n");
}
}
