// The level data never builds a soft lock: nothing that cannot be knocked away (a stone, an anpan,
// or a switch, which drops a stone) sits in the last two sets of a stack, where it would come to rest
// on the ground beside the hero. Random sets draw only ordinary kinds.
#include <gtest/gtest.h>

#include <string>

#include "app/component/block/info.hpp"
#include "app/component/block/level.hpp"
#include "app/component/block/template.hpp"

namespace {

namespace block = app::component::block;

bool special(int kind) {
    const auto& k = block::info::kind(kind);
    return k.isStone || k.isSwitch;
}

std::string specialsIn(int templateNumber) {
    std::string found;
    const auto t = block::templates::get(templateNumber);
    for (int cell = 1; cell <= 32; ++cell)
        if (t[static_cast<size_t>(cell)] != block::templates::NG_ID && special(t[static_cast<size_t>(cell)]))
            found += " " + block::info::kind(t[static_cast<size_t>(cell)]).name + "@" + std::to_string(cell);
    return found;
}

void expectNoSoftLock(const block::level::LevelData& data, const std::string& what) {
    SCOPED_TRACE(what);
    for (int k = 1; k <= data.blockKinds; ++k) EXPECT_FALSE(special(k)) << "random sets may draw kind " << k;
    for (int set = std::max(1, data.setCount - 1); set <= data.setCount; ++set) {
        if (set > static_cast<int>(data.templateList.size())) continue;
        const int n = data.templateList[static_cast<size_t>(set - 1)];
        if (n == 0) continue;
        EXPECT_EQ(specialsIn(n), "") << "set " << set << " of " << data.setCount << " is template " << n;
    }
}

TEST(LevelData, NoStoneAnpanOrSwitchInTheLastTwoSets) {
    namespace level = block::level;
    for (int n = 1; n <= level::levelCount(); ++n) expectNoSoftLock(level::getLevelData("level", n), "level " + std::to_string(n));
    expectNoSoftLock(level::getLevelData("timeattack", 0), "time attack");
    expectNoSoftLock(level::getLevelData("challenge", 0), "challenge");
}

}  // namespace
