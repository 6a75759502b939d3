// Every level's stack stands while nobody touches it. The hero drops onto the stack at the start;
// from then on no block is lost and the stage never scrolls (it scrolls only as the hero sinks, and
// with no tap nothing should let it sink), and once the drop's jolt has settled no block moves for
// two minutes of game time.
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;

constexpr int kLevelsPerShard = 20;

class StandingStacks : public StageTest, public ::testing::WithParamInterface<int> {
protected:
    struct Probe {
        std::weak_ptr<block::Block> block;
        double x, y;
    };
    static std::vector<Probe> probe() {
        std::vector<Probe> out;
        for (const auto& w : manager::state().blockList)
            if (auto b = block::alive(w); b && b->body()) out.push_back({b, b->x, b->y});
        return out;
    }
};

TEST_P(StandingStacks, StandForTwoMinutesUnderTheUntouchedHero) {
    const int first = GetParam() * kLevelsPerShard + 1;
    for (int n = first; n < first + kLevelsPerShard; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        enter({{"mode", "level"}, {"level", n}});
        const size_t failuresBefore = events("failure").size();
        engine().runFor(1500);  // the witch's lift and the hero's drop onto the stack
        double scrolled = 0;
        const auto observer = engine().bus().observe("up", [&](const eng::Bus::Args& a) { scrolled += a[0].get<double>(); });
        const auto landed = probe();
        engine().runFor(8500);  // the jolt of the drop settles
        const auto settled = probe();
        engine().runFor(120000);
        engine().bus().stopObserving(observer);

        int lost = 0;
        for (const auto& p : landed) lost += block::alive(p.block) ? 0 : 1;
        double worst = 0;
        for (const auto& p : settled)
            if (auto b = block::alive(p.block)) worst = std::max(worst, std::hypot(b->x - p.x, b->y - p.y));
        EXPECT_EQ(lost, 0) << "blocks lost";
        EXPECT_EQ(scrolled, 0) << "units scrolled";
        EXPECT_LT(worst, 3) << "units the furthest block moved";
        EXPECT_EQ(events("failure").size(), failuresBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StandingStacks, ::testing::Range(0, 200 / kLevelsPerShard), [](const auto& info) {
    const int first = info.param * kLevelsPerShard + 1;
    return "From" + std::to_string(first) + "To" + std::to_string(first + kLevelsPerShard - 1);
});

}  // namespace
