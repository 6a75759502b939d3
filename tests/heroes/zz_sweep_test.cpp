// TEMPORARY sweep: how often hero 1 is still at 5 s over many drops.
#include <cstdio>
#include <cstdlib>
#include "appdata/bed3.hpp"
#include "hero_fixture.hpp"

namespace {
using namespace herotest;
class Sweep : public HeroTest, public ::testing::WithParamInterface<int> {};

TEST_P(Sweep, Drop) {
    // The index is split into mixed digits: hard, hill, five heights from 280 to 340 and seven
    // tilts from -12 to 12. For example 47 gives hard, hill, y0 295 and tilt -4.
    const int i = GetParam();
    const bool hard = i % 2, hill = (i / 2) % 2;
    const double y0 = 280 + (i / 4) % 5 * 15, tilt = ((i / 20) % 7 - 3) * 4.0;
    double top = 400;
    if (hill) {
        auto h = eng::newImage(*layer, "images/tafu/hill.png");
        h->xScale = h->yScale = 0.5; h->x = 160; h->y = top + 53.5;
        engine->physics().addBody(*h, eng::BodyType::static_, appdata::bed3::physicsData(0.5).get("hill"));
    } else makeFloor(top);
    auto hero = makeHero(1, hard, 160, y0);
    const double cx = hero->getBodyX(), cy = hero->getBodyPos(), a = tilt * M_PI / 180;
    for (auto& p : hero->parts()) {
        double ox = p->x - cx, oy = p->y - cy;
        p->x = cx + ox * cos(a) - oy * sin(a); p->y = cy + ox * sin(a) + oy * cos(a); p->rotation += tilt;
        raw(p.get())->SetTransform(b2Vec2(p->x / 30, p->y / 30), p->rotation * M_PI / 180);
    }
    double last = 0; bool stillAt5 = true; double ang = 0;
    for (int f = 0; f < 60 * 10; ++f) {
        engine->runFrames(1);
        double v = 0, w = 0;
        for (auto& p : hero->parts()) { v = std::max(v, (double)raw(p.get())->GetLinearVelocity().Length() * 30); w = std::max(w, (double)std::abs(raw(p.get())->GetAngularVelocity())); }
        // Records the end of the latest frame with movement, so 10.00 means the hero was still
        // moving when the run stopped.
        if (v > 1 || w > 0.05) last = (f + 1) / 60.0;
        // Frame 299 is the 300th, which ends at 5 s. This looks at that single frame, so a hero at
        // rest here may still move later, which last then shows.
        if (f == 299) stillAt5 = v < 1 && w < 0.05;
    }
    ang = raw(hero->part(Role::torso))->GetAngle() * 180 / M_PI;
    std::printf("SWEEP %d hard=%d hill=%d y0=%g tilt=%g last=%.2f at5=%d torso=%.1f\n", i, hard, hill, y0, tilt, last, stillAt5, ang);
}
// 2 x 2 x 5 x 7 = 140, so each combination is dropped once; a new height or tilt needs a longer
// range.
INSTANTIATE_TEST_SUITE_P(S, Sweep, ::testing::Range(0, 140));
}
