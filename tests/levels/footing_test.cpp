// A set keeps its footing on the set below: what lies over a well drops into it, and a piece that
// rests partly on what drops and partly on what stands tips and pushes the stack apart.
#include <gtest/gtest.h>

#include <string>

#include "app/component/block/level.hpp"
#include "app/component/block/template.hpp"
#include "footing.hpp"

namespace {

using levelgen::Layout;
namespace block = app::component::block;

Layout templateLayout(int n) {
    Layout out;
    const auto t = block::templates::get(n);
    for (int cell = 1; cell <= 32; ++cell)
        if (t[static_cast<size_t>(cell)] != block::templates::NG_ID) out.push_back({cell, t[static_cast<size_t>(cell)]});
    return out;
}

// Four bars on columns 2, 3, 6 and 7 and a square at the foot of columns 4 and 5: a well two rows deep.
const Layout kWell = {{2, 17}, {3, 17}, {6, 17}, {7, 17}, {20, 7}};
// The same columns filled to the top.
const Layout kFull = {{2, 17}, {3, 17}, {4, 7}, {6, 17}, {7, 17}, {20, 7}};

TEST(Footing, APieceTipsWhereItRestsOnBothWhatDropsAndWhatStands) {
    struct Case {
        const char* what;
        Layout above, below;
        bool keeps;
    };
    const Case cases[] = {
        {"a bar across the well's edge", {{27, 3}}, kWell, false},
        {"a bar that fits in the well drops in", {{28, 2}}, kWell, true},
        {"bars beside the well", {{26, 2}, {30, 2}}, kWell, true},
        {"a bar on one that drops and one that stands", {{27, 1}, {28, 2}, {19, 3}}, kWell, false},
        {"a column that drops as a whole", {{28, 2}, {20, 2}, {12, 2}}, kWell, true},
        {"the same bar across a filled top", {{27, 3}}, kFull, true},
        {"an L on column 3 with its foot over the well", {{11, 30}}, kWell, false},
        {"a bar over a gap of its own set rests on what it touches", {{28, 2}, {19, 4}}, kWell, true},
    };
    for (const Case& c : cases) EXPECT_EQ(levelgen::keepsFooting(c.above, c.below), c.keeps) << c.what;
}

TEST(Footing, EveryGeneratedLevelKeepsItsFooting) {
    namespace level = block::level;
    // Template 137's bent piece spans the top of 166's well: the first stack seen to come apart alone.
    EXPECT_FALSE(levelgen::keepsFooting(templateLayout(137), templateLayout(166)));
    for (int n = 19; n <= level::levelCount(); ++n) {
        const auto& list = level::getLevelData("level", n).templateList;
        for (size_t s = 1; s < list.size(); ++s) {
            if (list[s - 1] == 0 || list[s] == 0) continue;
            EXPECT_TRUE(levelgen::keepsFooting(templateLayout(list[s - 1]), templateLayout(list[s])))
                << "level " << n << ": template " << list[s - 1] << " on " << list[s];
        }
    }
}

TEST(Footing, TheHeroLandsEvenlyOnEveryLevelsTopSet) {
    struct Case {
        const char* what;
        Layout opening;
        bool even;
    };
    const Case cases[] = {
        {"a well in the middle: the hero sits in it", kWell, true},
        {"filled to the top", kFull, true},
        // Columns 2, 3, 4 and 7 up to the top, a well over columns 5 and 6.
        {"a well beside the middle", {{2, 17}, {3, 17}, {4, 17}, {7, 17}, {21, 7}}, false},
        {"a one-row dip under half the hero", {{2, 17}, {3, 17}, {4, 17}, {7, 17}, {13, 2}, {21, 7}}, false},
        {"a well in the corner, away from the drop", {{2, 17}, {3, 17}, {4, 17}, {5, 17}, {22, 7}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(levelgen::evenUnderTheDrop(c.opening), c.even) << c.what;

    namespace level = block::level;
    for (int n = 1; n <= level::levelCount(); ++n) {
        const int first = level::getLevelData("level", n).templateList.front();
        if (first == 0) continue;
        EXPECT_TRUE(levelgen::evenUnderTheDrop(templateLayout(first))) << "level " << n << " opens with template " << first;
    }
}

}  // namespace
