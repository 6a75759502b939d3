// Scrolling: a set is added after every further 144 units until the stack holds setCount sets,
// and the share of the stack passed reaches the progress bar capped at 1.
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;

class Scroll : public StageTest {
protected:
    /// Scrolls as the hero watch does: the tally lowered and "up" triggered, `step` at a time.
    void scroll(double distance, double step = 4) {
        for (double done = 0; done < distance; done += step) {
            manager::state().movedY -= step;
            engine().bus().trigger("up", nlohmann::json::array({step}));
        }
    }
    double hillY() { return block::alive(manager::state().bottom)->y; }
};

struct SetCase {
    nlohmann::json record;
    int setCount;
};

TEST_F(Scroll, SetsAreAddedAfterEvery144UnitsUpToTheSetCount) {
    const SetCase cases[] = {
        {{{"mode", "level"}, {"level", 1}}, 3},
        {{{"mode", "level"}, {"level", 11}}, 5},
        {{{"mode", "timeattack"}}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        auto& s = enter(c.record);
        ASSERT_EQ(s.play().setLimit, c.setCount);
        std::vector<double> addedAt;
        const double hill0 = hillY();
        for (int i = 0; i < 250 * c.setCount; ++i) {
            const int before = s.play().currentSet;
            scroll(0.6, 0.6);
            if (s.play().currentSet != before) addedAt.push_back(s.play().scrolled);
        }
        ASSERT_EQ(static_cast<int>(addedAt.size()), c.setCount - 3);
        for (size_t k = 0; k < addedAt.size(); ++k) EXPECT_NEAR(addedAt[k], 144.0 * (k + 1), 0.61) << "set " << k + 4;
        EXPECT_EQ(s.play().currentSet, c.setCount + 1);
        // Each added set took the hill's place and pushed it one set further down.
        EXPECT_NEAR(hillY() - hill0, 144.0 * addedAt.size() - s.play().scrolled, 1e-6);
    }
}

TEST_F(Scroll, OneLongScrollAddsEverySetItPassed) {
    auto& s = enter({{"mode", "timeattack"}});
    scroll(100);
    manager::state().movedY -= 300;
    engine().bus().trigger("up", nlohmann::json::array({300}));
    EXPECT_EQ(s.play().addedCount, 2);
    EXPECT_EQ(s.play().currentSet, 6);
}

TEST_F(Scroll, TheProgressBarShowsTheShareScrolledCappedAtOne) {
    auto& s = enter({{"mode", "timeattack"}});
    const double total = 30 * 144;
    const struct {
        double movedY, fraction;
    } cases[] = {{-total / 4, 0.25}, {-total, 1}, {-total - 500, 1}};
    for (const auto& c : cases) {
        manager::state().movedY = c.movedY + 1;
        scroll(1, 1);
        const auto bar = panels("progress");
        ASSERT_FALSE(bar.empty());
        EXPECT_DOUBLE_EQ(bar.back()["fraction"].get<double>(), c.fraction);
        EXPECT_DOUBLE_EQ(s.play().percent, c.fraction);
    }
}

TEST_F(Scroll, OnlyTheTimeAttackHasAProgressBar) {
    for (const char* mode : {"level", "challenge"}) {
        enter({{"mode", mode}, {"level", 3}});
        scroll(50);
        EXPECT_TRUE(panels("progressbar").empty()) << mode;
        EXPECT_TRUE(panels("progress").empty()) << mode;
        EXPECT_GT(scene().play().percent, 0) << mode;
    }
}

}  // namespace
