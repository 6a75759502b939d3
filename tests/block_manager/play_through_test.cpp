// Whole plays with the real hero: a player who keeps knocking away what lies under the hero.
#include "app/component/block/level.hpp"
#include "play_fixture.hpp"

namespace {

using namespace playtest;
namespace level = app::component::block::level;

class PlayThrough : public PlayTest {
protected:
    PlayThrough() { manager::setHeroFactory(nullptr); }

    /// Sets up a play as the stage does, adding a set whenever another 144 has scrolled.
    void start(const std::string& mode, std::optional<int> lvl) {
        const auto& data = level::getLevelData(mode, lvl.value_or(0));
        setUpPlay(mode, lvl, data.blockKinds);
        realHero = manager::createStar({.group = *stack, .charId = 1});
        manager::createWitch(*stack);
        manager::startGrumbo();
        engine->bus().observe("up", [this, data](const nlohmann::json& args) {
            scrolled += args[0].get<double>();
            if (std::floor((scrolled - added * 144) / 144) != 1) return;
            ++added;
            if (nextSet > data.setCount) return;
            ++nextSet;
            if (auto hill = manager::state().bottom.lock()) hill->upY(144);
            manager::createSet({.group = *stack, .backGroup = *back, .setId = nextSet - 1, .blockKinds = data.blockKinds});
        });
    }

    /// Touches the first block found just below the hero's torso, or beside it for a hero that sits
    /// across a narrow shaft; false when there is none.
    bool knockUnderTheHero() {
        const double x = realHero->getBodyX(), y = realHero->getBodyPos();
        for (double dy : {20, 30, 40, 55, 70})
            for (double dx : {0, -14, 14, -32, 32}) {
                auto hits = engine->input().hitList(x + dx, y + dy, false);
                if (hits.empty() || !std::dynamic_pointer_cast<block::Block>(hits.front())) continue;
                touchBegan(x + dx, y + dy);
                return true;
            }
        return false;
    }

    /// Plays until the play ends or the time runs out; returns the end event or "".
    std::string play(double maxMs) {
        for (double t = 0; t < maxMs; t += 250) {
            knockUnderTheHero();
            engine->runFor(250);
            if (!events("success").empty()) return "success";
            if (!events("failure").empty()) return "failure";
        }
        return "";
    }

    block::HeroPtr realHero;
    double scrolled = 0;
    int added = 0, nextSet = 4;
};

TEST_F(PlayThrough, DiggingStraightDownLandsTheHeroOnTheHill) {
    start("level", 4);
    ASSERT_NE(realHero, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<FakeHero>(realHero), nullptr) << "the player's hero";
    EXPECT_EQ(play(60000), "success");
    EXPECT_FALSE(events("get-score").empty());
    EXPECT_EQ(nextSet, 5) << "level 4 has four sets: the fourth is added while scrolling";
    EXPECT_TRUE(state().canSuccess);
    EXPECT_LT(state().movedY, -144);
}

}  // namespace
