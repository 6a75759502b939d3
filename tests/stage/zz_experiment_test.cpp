// Temporary: measurements for the physics settings.
#include <cstdlib>
#include <map>
#include "stage_fixture.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"

namespace {
using namespace stagetest;

// The block is held weakly, so a probe doesn't keep a destroyed block alive; x and y are where it
// stood when probeAll() ran.
struct Probe { std::weak_ptr<block::Block> b; double x, y; };

// gScroll sums the "up" amounts since a test last zeroed it, and maxMove() adds it back. The other
// three keep the fastest block velocity seen by RescueLooks.
double gScroll = 0, gMaxV = 0, gVx = 0, gVy = 0;
// Returns the largest distance of a living block from its probed position and, if asked, how many
// probed blocks are gone. An empty list gives 0.
double maxMove(const std::vector<Probe>& probes, double* lost = nullptr) {
    double worst = 0; int gone = 0;
    for (auto& p : probes) {
        auto b = block::alive(p.b);
        if (!b) { ++gone; continue; }
        // Scrolling lowers y, so the scrolled amount is added back before comparing. A block
        // probed at y 300 that now stands at 288 after 12 units of scroll has moved 0.
        double m = std::hypot(b->x - p.x, b->y + gScroll - p.y);
        // With DBG set, a line is printed for each new maximum, so the last one printed in a call
        // is the block that decided the result.
        if (m > worst && std::getenv("DBG")) std::printf("  worst %s x %.1f->%.1f y %.1f->%.1f (scroll %.1f) static %d body %d\n", b->name.c_str(), p.x, b->x, p.y, b->y, gScroll, b->body() && b->body()->bodyType()==eng::BodyType::static_, b->body()!=nullptr);
        worst = std::max(worst, m);
    }
    if (lost) *lost = gone;
    return worst;
}

// Takes the baseline for maxMove(). Dead entries in blockList and blocks without a physics body
// are left out; blocks with a static body are included.
std::vector<Probe> probeAll() {
    std::vector<Probe> out;
    for (auto& w : manager::state().blockList)
        if (auto b = block::alive(w); b && b->body()) out.push_back({b, b->x, b->y});
    return out;
}

class Experiment : public StageTest {};

TEST_F(Experiment, Stability) {
    const char* it = std::getenv("VIT");
    const char* fz = std::getenv("FREEZE");
    const char* mode = std::getenv("MODE");
    const char* lv = std::getenv("LEVEL");
    // The tuning is set before enter(), so the stage starts with it. Without VIT the test uses 8
    // iterations, not the default of the tuning struct.
    stage::stackTuning().velocityIterations = it ? std::atoi(it) : 8;
    // Unlike VIT, an unset FREEZE leaves the current threshold alone.
    if (fz) stage::stackTuning().freezeBelow = std::atof(fz);
    nlohmann::json rec = {{"mode", mode ? mode : "timeattack"}};
    if (lv) rec["level"] = std::atoi(lv);
    enter(rec);
    if (std::getenv("FORCE")) forceAllSets();
    app::view::stage::keepStack();
    engine().runFor(1500);  // fade-ins and settling
    auto probes = probeAll();
    int frozen = 0;
    // Counts the blocks that already have a static body after settling; these can't move under the
    // solver and so hold the maximum down.
    for (auto& p : probes) if (auto b = block::alive(p.b); b && b->body() && b->body()->bodyType() == eng::BodyType::static_) ++frozen;
    std::printf("blocks %zu frozen %d bodies %d\n", probes.size(), frozen, engine().physics().bodyCount());
    double stepMs = 0; int n = 0;
    // Twelve rounds of 10 s. The baseline is not renewed, so slow creep adds up: 0.5 units a round
    // in one direction reads as 6.00 at t=120.
    for (int s = 10; s <= 120; s += 10) {
        engine().runFor(10000);
        double lost = 0;
        double m = maxMove(probes, &lost);
        std::printf("t=%3ds max move %.2f lost %.0f hero y %.1f\n", s, m, lost, hero() ? hero()->getBodyPos() : -1);
    }
    // The cost is averaged over 600 single steps, because one step time alone varies too much to
    // compare settings.
    for (int i = 0; i < 600; ++i) { engine().step(); stepMs += engine().physics().stepTimeMs(); ++n; }
    std::printf("mean step %.3f ms\n", stepMs / n);
}
}  // namespace
namespace {
TEST_F(Experiment, DigTimeAttack) {
    const char* it = std::getenv("VIT");
    stage::stackTuning().velocityIterations = it ? std::atoi(it) : 8;
    if (const char* d = std::getenv("DROP")) stage::stackTuning().dropAbove = std::atof(d);
    const char* mode = std::getenv("MODE");
    enter({{"mode", mode ? mode : "timeattack"}});
    // The number of added sets to dig to, 27 unless SETS is given.
    const int want = std::getenv("SETS") ? std::atoi(std::getenv("SETS")) : 27;
    double t0 = engine().now();
    // Reaching the wanted sets, a success or a failure each end the dig, so done alone doesn't
    // tell which; the event counts printed next do.
    bool done = digUntil([&] { return scene().play().addedCount >= want || !events("success").empty() || !events("failure").empty(); }, 900000);
    std::printf("dig done=%d after %.0f s, added %d rescues %zu success %zu failure %zu bodies %d blocks %zu movedY %.0f\n", done,
                (engine().now() - t0) / 1000, scene().play().addedCount, events("rescue").size(), events("success").size(),
                events("failure").size(), engine().physics().bodyCount(), manager::state().blockList.size(), manager::state().movedY);
    engine().runFor(3000);
    // Zeroed and observed only after the dig and the pause, just before probing, so gScroll holds
    // the scroll since the baseline and nothing earlier.
    gScroll = 0;
    engine().bus().observe("up", [](const nlohmann::json& a) { gScroll += a[0].get<double>(); });
    auto probes = probeAll();
    double hy = hero() ? hero()->getBodyPos() : 0;
    std::vector<Probe> below;
    // Keeps blocks more than 40 units below the hero, apart from those he stands on or among. With
    // the hero at y 200, a block at 240 is left out and one at 241 is kept. Without a hero the
    // limit is y 40.
    for (auto& p : probes) if (p.y > hy + 40) below.push_back(p);
    std::printf("probes %zu below %zu\n", probes.size(), below.size());
    engine().screenshot("/tmp/s3-dig-a.png");
    for (int s = 10; s <= 120; s += 10) {
        engine().runFor(10000);
        // Taken after the first 10 s, to be compared by eye with the picture from before the wait.
        if (s == 10) engine().screenshot("/tmp/s3-dig-b.png");
        double lost = 0;
        std::printf("t=%3ds below: max move %.2f (lost %.0f)  all: %.2f  hero y %.1f\n", s, maxMove(below, &lost), lost, maxMove(probes),
                    hero() ? hero()->getBodyPos() : -1);
    }
    double stepMs = 0; int n = 0;
    for (int i = 0; i < 600; ++i) { engine().step(); stepMs += engine().physics().stepTimeMs(); ++n; }
    std::printf("mean step %.3f ms, bodies %d\n", stepMs / n, engine().physics().bodyCount());
}
}  // namespace
namespace {
TEST_F(Experiment, ScrollDeep) {
    const char* it = std::getenv("VIT");
    stage::stackTuning().velocityIterations = it ? std::atoi(it) : 8;
    if (const char* d = std::getenv("DROP")) stage::stackTuning().dropAbove = std::atof(d);
    if (const char* d = std::getenv("FREEZE")) stage::stackTuning().freezeBelow = std::atof(d);
    const char* mode = std::getenv("MODE");
    enter({{"mode", mode ? mode : "timeattack"}});
    engine().runFor(1000);
    // The hero is taken out unless KEEPHERO is set, so the blocks are measured without him. He
    // must exist at this point, as the pointer is used unchecked.
    if (!std::getenv("KEEPHERO")) hero()->removeSelf();
    const double speed = std::getenv("SPEED") ? std::atof(std::getenv("SPEED")) : 4;
    const int maxSets = std::getenv("SETS") ? std::atoi(std::getenv("SETS")) : 1000;
    double stepSum = 0; int steps = 0;
    // The frame count is only a cap; the normal exits are the break conditions below.
    for (int f = 0; f < 200000; ++f) {
        auto hill = block::alive(manager::state().bottom);
        // Stops when the bottom block is gone, when it has risen to y 452 or above, or when enough
        // sets were added.
        if (!hill || hill->y <= 452 || scene().play().addedCount >= maxSets) break;
        // The loop scrolls by hand: movedY falls by speed while "up" carries the same amount as a
        // positive number. At speed 4, 100 frames lower movedY by 400.
        manager::state().movedY -= speed;
        // The amount is wrapped in an array because observers read it as a[0].
        engine().bus().trigger("up", nlohmann::json::array({speed}));
        engine().step();
        stepSum += engine().physics().stepTimeMs(); ++steps;
    }
    std::printf("scrolled %.0f added %d bodies %d blocks %zu mean step while scrolling %.3f ms\n", scene().play().scrolled,
                scene().play().addedCount, engine().physics().bodyCount(), manager::state().blockList.size(), stepSum / steps);
    engine().runFor(2000);
    // The hand-made scroll is over by now, so it stays out of the correction.
    gScroll = 0;
    engine().bus().observe("up", [](const nlohmann::json& a) { gScroll += a[0].get<double>(); });
    auto probes = probeAll();
    std::printf("probes %zu\n", probes.size());
    engine().screenshot("/tmp/s3-deep-a.png");
    for (int s = 10; s <= 120; s += 10) {
        engine().runFor(10000);
        double lost = 0;
        std::printf("t=%3ds max move %.2f (lost %.0f)\n", s, maxMove(probes, &lost), lost);
    }
    engine().screenshot("/tmp/s3-deep-b.png");
}
}  // namespace
namespace {
TEST_F(Experiment, RescueLooks) {
    // Here an unset VIT keeps the current iteration count instead of forcing 8.
    if (const char* it = std::getenv("VIT")) stage::stackTuning().velocityIterations = std::atoi(it);
    enter({{"mode", "timeattack"}});
    bool rescued = digUntil([&] { return !events("rescue").empty(); }, 200000);
    std::printf("rescue %d at %.0f s added %d\n", rescued, engine().now() / 1000, scene().play().addedCount);
    // where the rescue began: run in small slices around the sweep
    double t0 = engine().now();
    int shot = 0;
    std::vector<std::pair<std::weak_ptr<block::Block>, double>> before;
    // Follows 2.6 s after the rescue event in slices of six frames, short enough to catch the
    // sweep in pictures and speeds.
    while (engine().now() - t0 < 2600) {
        engine().runFrames(6);
        double dt = engine().now() - t0;
        // The positions are retaken in each slice of this window, so the last slice before 1000 ms
        // is the baseline for the shift.
        if (dt > 700 && dt < 1000) {
            before.clear();
            for (auto& w : manager::state().blockList) if (auto b = block::alive(w)) before.push_back({b, b->x});
        }
        if (dt > 1000) for (auto& w : manager::state().blockList) if (auto b = block::alive(w); b && b->body()) {
            auto [vx, vy] = b->body()->getLinearVelocity();
            // Sideways speed counts in both directions, vertical speed only when negative. (120,
            // -300) gives 300, while (50, 400) gives 50.
            double v = std::max(std::abs(vx), -vy);
            if (v > gMaxV) { gMaxV = v; gVx = vx; gVy = vy; }
        }
        if (dt > 900 && shot < 8) engine().screenshot("/tmp/s3-rescue-" + std::to_string(shot++) + ".png");
    }
    double worst = 0; int offscreen = 0;
    // Only horizontal shift is measured. Blocks destroyed since the baseline are skipped here but
    // still counted in the printed total.
    for (auto& [w, x0] : before) if (auto b = block::alive(w)) { worst = std::max(worst, std::abs(b->x - x0)); offscreen += (b->x < -20 || b->x > 340); }
    std::printf("max speed %.0f (%.0f, %.0f) units/s\n", gMaxV, gVx, gVy);
    std::printf("sweep: max x shift %.1f, blocks off the sides %d of %zu\n", worst, offscreen, before.size());
}
}  // namespace
namespace {
TEST_F(Experiment, DigChallenge) {
    enter({{"mode", std::getenv("MODE") ? std::getenv("MODE") : "challenge"}});
    engine().runFor(800);
    // At most 4000 rounds of 250 ms, or 1000 s of play; it ends sooner after 100 sets or when the
    // play has ended.
    for (int i = 0; i < 4000 && scene().play().currentSet - 1 < 100 && !scene().play().ended; ++i) {
        // A hero outside x 70 to 250 is sent back towards the middle. The value passed is the
        // distance to 160, so at x 40 it is 120.
        if (auto h = hero(); h && (h->getBodyX() < 70 || h->getBodyX() > 250)) h->setPos(160 - h->getBodyX(), 0);
        knockUnderTheHero();
        engine().runFor(250);
        // Every 40th round, which is once per 10 s of play.
        if (i % 40 == 0) std::printf("t %.0f sets %d scrolled %.0f hero %.0f,%.0f bodies %d\n", engine().now()/1000, scene().play().currentSet - 1, scene().play().scrolled, hero()?hero()->getBodyX():-1, hero()?hero()->getBodyPos():-1, engine().physics().bodyCount());
    }
    engine().screenshot("/tmp/s3-dig-ch.png");
}
}
