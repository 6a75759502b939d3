// Every level's whole stack can be built: all its sets created (by forcing the adds that
// scrolling would make), each with its blocks and their bodies, and nothing logged on the way.
#include <map>

#include "app/component/block/level.hpp"
#include "stage_fixture.hpp"

namespace {

using namespace stagetest;
namespace level = app::component::block::level;

class Levels : public StageTest {};

TEST_F(Levels, EveryLevelBuildsItsWholeStack) {
    ASSERT_EQ(level::levelCount(), app::model::user::LEVEL_MAX);
    for (int n = 1; n <= level::levelCount(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        testing::internal::CaptureStderr();
        auto& s = enter({{"mode", "level"}, {"level", n}});
        const int setCount = s.play().data.setCount;
        // In play the stack scrolls up as it grows. Built all at once, the sets past the fifth would
        // lie below y 1000, where fallen blocks are cleared: scroll as the hero watch does.
        for (int extra = setCount - 5; extra > 0; --extra) {
            manager::state().movedY -= app::view::stage::SET_HEIGHT;
            engine().physics().shiftUp(app::view::stage::SET_HEIGHT);
            engine().bus().trigger("up", nlohmann::json::array({app::view::stage::SET_HEIGHT}));
        }
        forceAllSets();
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(logged.find("[manager]"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("[physics]"), std::string::npos) << logged;
        ASSERT_EQ(s.play().currentSet, setCount + 1);

        // Sets lie 144 apart from y 120 + 144 s (scrolled by movedY); count the blocks of each.
        std::map<int, int> perSet;
        int withoutBody = 0;
        for (const auto& w : manager::state().blockList) {
            auto b = block::alive(w);
            if (!b) continue;
            perSet[static_cast<int>(std::floor((b->y - manager::state().movedY - 120 + 18) / 144))]++;
            withoutBody += b->body() ? 0 : 1;
        }
        EXPECT_EQ(withoutBody, 0);
        for (int set = 1; set <= setCount; ++set) EXPECT_GT(perSet[set], 0) << "set " << set;
        EXPECT_EQ(perSet.size(), static_cast<size_t>(setCount)) << "no block outside the sets";
    }
}

}  // namespace
