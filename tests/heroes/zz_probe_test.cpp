// TEMPORARY probe: hero 1's settling on a floor and on the hill top.
#include <cstdio>
#include <cstdlib>
#include "appdata/bed3.hpp"
#include "hero_fixture.hpp"

namespace {
using namespace herotest;

// dx shifts the drop sideways from x 160 in pixels; tilt turns the whole figure, in degrees,
// before it falls.
struct ProbeCase { bool hard; bool hill; double dx; double tilt; };
class Probe : public HeroTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probe, Trace) {
    const auto c = GetParam();
    eng::newRect(*layer, 160, 240, 320, 480)->setFillColor(0.85, 0.92, 1);
    double top = 400;
    if (c.hill) {
        auto hill = eng::newImage(*layer, "images/tafu/hill.png");
        hill->xScale = hill->yScale = 0.5;
        // The hill's flat top lies 107 units above its origin, so at scale 0.5 the origin goes
        // 53.5 below the wanted top.
        hill->x = 160; hill->y = top + 53.5;
        engine->physics().addBody(*hill, eng::BodyType::static_, appdata::bed3::physicsData(0.5).get("hill"));
    } else makeFloor(top);
    auto hero = makeHero(1, c.hard, 160 + c.dx, 330);
    if (c.tilt != 0) for (auto& p : hero->parts()) {
        // rotate whole figure about torso centre
        double ox = p->x - hero->getBodyX(), oy = p->y - hero->getBodyPos();
        // y grows downwards, so a positive tilt looks clockwise: at 90 degrees a part 40 to the
        // right of the torso ends up 40 below it.
        double a = c.tilt * M_PI / 180;
        p->x = hero->getBodyX() + ox * cos(a) - oy * sin(a);
        p->y = hero->getBodyPos() + ox * sin(a) + oy * cos(a);
        p->rotation += c.tilt;
        // Box2D wants metres and radians: 30 pixels make a metre. The body is moved along with its
        // part so that the two agree when the next step runs.
        if (auto* b = raw(p.get())) b->SetTransform(b2Vec2(p->x / 30, p->y / 30), p->rotation * M_PI / 180);
    }
    // The minima start high and the maxima low so that the first sample replaces both; prevY
    // starts at a height no hero has, so frame 0 can't count as still.
    double amin = 1e9, amax = -1e9, vmax = 0, lastMove = 0; int still = 0, landed = -1, prevY = 1e9;
    double legMin = 1e9, legMax = -1e9, hMin = 1e9, hMax = -1e9; std::string who; double rMin=1e9, rMax=-1e9; int rTouch=0;
    double secMax = 0;
    for (int f = 0; f < 60 * 10; ++f) {
        engine->runFrames(1);
        b2Body* t = raw(hero->part(Role::torso));
        double ang = t->GetAngle() * 180 / M_PI;
        double v = 0;
        // v starts again at 0 in each frame, so who ends up naming the fastest part of the last
        // frame, from 420 on, in which something moved.
        for (auto& p : hero->parts()) { double pv = raw(p.get())->GetLinearVelocity().Length() * 30; if (pv > v) { v = pv; if (f >= 420) who = p->name; } }
        if (std::getenv("PROBE_VERBOSE") && f >= 400 && f < 440 && !c.hard && !c.hill && c.tilt == 0) {
            std::printf("f%d", f);
            for (auto& p : hero->parts()) { auto* b = raw(p.get()); std::printf(" %s(%.1f,%.1f|%.2f)", p->name.c_str()+5, b->GetLinearVelocity().x*30, b->GetLinearVelocity().y*30, b->GetAngularVelocity()); }
            std::printf(" awake=%d\n", raw(hero->part(Role::torso))->IsAwake());
        }
        // Prints the peak speed of each second in tenths of a pixel per second, then starts the
        // next second from 0.
        secMax = std::max(secMax, v); if (f % 60 == 59) { if (std::getenv("PROBE_SECONDS")) std::printf("%.0f ", secMax * 10); secMax = 0; }
        if (v > 1) lastMove = f / 60.0;
        int y = (int)std::floor(hero->getBodyPos());
        still = (y == prevY) ? still + 1 : 0; prevY = y;
        // Keeps the first frame that completes 60 unchanged whole-pixel heights in a row. If the
        // height last changes at frame 100, landed is 160, printed as 2.67 s; a hero that never
        // holds still leaves -1, printed as -0.02.
        if (still >= 60 && landed < 0) landed = f;
        if (f >= 60 * 7) { amin = std::min(amin, ang); amax = std::max(amax, ang); vmax = std::max(vmax, v); }
        if (f >= 60*7) {
            // The casts are unchecked and pivot() can be null for a role without a joint, so this
            // block depends on the hero being number 1, which has both legs and a head pivot.
            auto* j = static_cast<b2RevoluteJoint*>(hero->pivot(Role::leftLeg)->raw());
            double la = j->GetJointAngle() * 180 / M_PI; legMin = std::min(legMin, la); legMax = std::max(legMax, la);
            auto* rj = static_cast<b2RevoluteJoint*>(hero->pivot(Role::rightLeg)->raw());
            double ra = rj->GetJointAngle() * 180 / M_PI; rMin = std::min(rMin, ra); rMax = std::max(rMax, ra);
            // Box2D lists a contact as soon as the bounding boxes overlap, hence IsTouching(). Bit
            // 1 means a static body such as the ground, bit 2 another moving body, and 3 that both
            // were touched at some time.
            for (b2ContactEdge* ce = raw(hero->part(Role::rightLeg))->GetContactList(); ce; ce = ce->next) if (ce->contact->IsTouching()) rTouch |= (ce->other->GetType() == b2_staticBody) ? 1 : 2;
            auto* h = static_cast<b2RevoluteJoint*>(hero->pivot(Role::head)->raw());
            double ha = h->GetJointAngle() * 180 / M_PI; hMin = std::min(hMin, ha); hMax = std::max(hMax, ha);
        }
    }
    std::printf("hard=%d hill=%d dx=%g tilt=%g: torso angle 7-10s [%.2f, %.2f], vmax 13-16s %.2f, last move>1 at %.2fs, 60 still samples at %.2fs, lleg [%.2f,%.2f] head [%.1f,%.1f] fast %s rleg [%.2f,%.2f] touch %d y=%.1f\n",
                c.hard, c.hill, c.dx, c.tilt, amin, amax, vmax, lastMove, landed / 60.0, legMin, legMax, hMin, hMax, who.c_str(), rMin, rMax, rTouch, hero->getBodyPos());
    if (const char* dir = std::getenv("MIPOTAFU_PROBE_SHOTS")) {
        char name[128]; std::snprintf(name, sizeof name, "%s/p-%d-%d-%g-%g.png", dir, c.hard, c.hill, c.dx, c.tilt);
        engine->screenshot(name);
    }
}
INSTANTIATE_TEST_SUITE_P(P, Probe, ::testing::Values(
    ProbeCase{false,false,0,0}, ProbeCase{true,false,0,0}, ProbeCase{false,true,0,0}, ProbeCase{true,true,0,0},
    ProbeCase{false,true,-60,0}, ProbeCase{true,true,60,0}, ProbeCase{false,false,0,25}, ProbeCase{false,false,0,-25},
    ProbeCase{true,false,0,25}, ProbeCase{true,true,0,-25}, ProbeCase{false,true,30,60}, ProbeCase{true,false,0,90}));
}
