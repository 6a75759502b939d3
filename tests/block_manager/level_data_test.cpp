// The level data never builds a soft lock: nothing that cannot be knocked away (a stone, an anpan,
// or a switch, which drops a stone) sits in the last two sets of a stack, where it would come to rest
// on the ground beside the hero. Random sets draw only ordinary kinds.
#include <gtest/gtest.h>

#include <set>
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

// The cells a template covers.
std::set<int> covered(int templateNumber) {
    std::set<int> cells;
    const auto t = block::templates::get(templateNumber);
    for (int cell = 1; cell <= 32; ++cell) {
        const int kind = t[static_cast<size_t>(cell)];
        if (kind == block::templates::NG_ID) continue;
        for (int o : block::info::kind(kind).ids) cells.insert(cell + o);
    }
    return cells;
}

bool holdsSpecialOrHole(int templateNumber) { return !specialsIn(templateNumber).empty() || covered(templateNumber).size() < 24; }

TEST(LevelData, LaterLevelsVaryTheirOpeningsAndEveryTwentyFifthIsASymmetricSignature) {
    namespace level = block::level;
    int varied = 0;
    for (int n = 19; n <= level::levelCount(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto& data = level::getLevelData("level", n);
        const auto& before = level::getLevelData("level", n - 1);
        // Random first sets of two levels with the same kinds would build the same stack for a seed.
        ASSERT_FALSE(data.templateList.empty());
        EXPECT_NE(data.templateList.front(), 0) << "a generated level opens with a template";
        EXPECT_NE(data.templateList.front(), before.templateList.front()) << "opens as level " << n - 1 << " does";
        bool special = false;
        for (int t : data.templateList) special = special || (t > 0 && holdsSpecialOrHole(t));
        varied += special;
        if (n % 25 != 0) continue;
        ASSERT_EQ(static_cast<int>(data.templateList.size()), data.setCount);
        for (int t : data.templateList) {
            ASSERT_GT(t, 0) << "a signature level has no random set";
            std::set<int> image;
            for (int c : covered(t)) image.insert(c / 8 * 8 + 9 - c % 8);
            EXPECT_EQ(image, covered(t)) << "template " << t << " is not mirror-symmetric";
        }
    }
    const int later = level::levelCount() - 18;
    EXPECT_GE(varied * 5, later) << "about one level in four holds a switch, an anpan or a hole";
    EXPECT_LE(varied * 5, later * 2);
}

}  // namespace
