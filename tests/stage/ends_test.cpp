// A play ends once: the first "success" or "failure" decides, a later one changes nothing.
#include "stage_fixture.hpp"

#include "../storage/commit_counter.hpp"
#include "app/component/panel/success.hpp"

namespace {

using namespace stagetest;
namespace user = app::model::user;

class Ends : public StageTest {};

TEST_F(Ends, TheFirstEndOfAPlayWinsAndTheSecondIsIgnored) {
    const struct {
        const char* first;
        const char* second;
        size_t successPanels, resultEntries;
    } cases[] = {
        {"success", "success", 1, 0},
        {"success", "failure", 1, 0},
        {"failure", "success", 0, 1},
        {"failure", "failure", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        engine().trace().clear();
        engine().audio().clearPlayed();
        user::saveLevelStar(7, 0);
        const long long shells = user::point();
        auto& s = enter({{"mode", "level"}, {"level", 7}});
        // Half the stack knocked away: two stars.
        engine().bus().trigger("get-score", nlohmann::json::array({490, 49}));
        ASSERT_EQ(s.play().currentStars, 2);
        engine().bus().trigger(c.first);
        engine().bus().trigger(c.second);
        engine().runFor(1200);
        EXPECT_EQ(panels("success").size(), c.successPanels);
        EXPECT_EQ(entries(names::RESULT).size(), c.resultEntries);
        EXPECT_EQ(timesPlayed("fall02"), static_cast<int>(c.resultEntries));
        const bool won = c.successPanels == 1;
        EXPECT_EQ(user::loadLevelStar(7), won ? 2 : 0);
        EXPECT_EQ(user::point(), shells + (won ? 2 : 0)) << "the rise is paid once";
    }
}

TEST_F(Ends, TheResultSceneGetsThePercentCappedAtOne) {
    enter({{"mode", "level"}, {"level", 4}});
    manager::state().movedY = -5000;
    engine().bus().trigger("up", nlohmann::json::array({1}));
    engine().bus().trigger("failure");
    engine().runFor(1100);
    const auto results = entries(names::RESULT);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["percent"], 1);
    EXPECT_EQ(results[0]["level"], 4);
}

// A kill between two commits of one clear would keep the stars and lose their shells for good,
// since the stars no longer rise on the next clear.
TEST_F(Ends, AClearIsStoredInOneCommit) {
    linkStage(app::component::panel::success::linkStage);  // the real panel, which stores the best score
    auto& s = enter({{"mode", "level"}, {"level", 7}});
    engine().bus().trigger("get-score", nlohmann::json::array({490, 49}));
    ASSERT_EQ(s.play().currentStars, 2);
    const long long shells = user::point();
    CommitCounter counter;
    engine().bus().trigger("success");
    EXPECT_EQ(counter.commits(), 1);
    EXPECT_EQ(user::loadLevelStar(7), 2);
    EXPECT_EQ(user::point(), shells + 2);
    EXPECT_GT(user::loadHighScore("level", 7), 0);
}

}  // namespace
