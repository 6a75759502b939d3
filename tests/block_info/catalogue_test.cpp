/*
 * Checks the block catalogue in two ways: against a table of literal expected values, and against
 * geometric rules that each shape must satisfy. The table covers ids 1 to 37 and 46 to 49, while
 * the eight ids between are compared with kind 33, so the two tests together reach all 49. The
 * remaining tests look kinds up by name and ask for ids outside the list. Nothing here starts an
 * engine or changes the catalogue, so no test depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/component/block/info.hpp"

namespace info = app::component::block::info;

namespace {

struct Row {
    int id;
    const char* name;
    // Offsets from the anchor cell: in {0, 7, 8} the 7 lies one row down and one column left.
    std::vector<int> ids;
    // Shift from the anchor cell's centre to the block's centre. Kind 11 spans columns -1 to 0 and
    // rows 0 to 1, hence -18 and 18.
    int xOffset, yOffset;
    const char* color;
};

// The catalogue as the game's level data and templates expect it.
const std::vector<Row> TABLE = {
    {1, "block", {0}, 0, 0, "darkblue"},
    {2, "block2", {0, 1}, 18, 0, "darkblue"},
    {3, "block3", {0, 1, 2}, 36, 0, "darkblue"},
    {4, "block4", {0, 1, 2, 3}, 54, 0, "orange"},
    {5, "block5", {0, 1, 2, 3, 4}, 72, 0, "orange"},
    {6, "block2b", {0, 8}, 0, 18, "darkblue"},
    {7, "block2x2", {0, 1, 8, 9}, 18, 18, "greentea"},
    {8, "block2x2a", {0, 1, 9}, 18, 18, "pink"},
    {9, "block2x2b", {0, 1, 8}, 18, 18, "pink"},
    {10, "block2x2c", {0, 8, 9}, 18, 18, "pink"},
    {11, "block2x2d", {0, 7, 8}, -18, 18, "pink"},
    {12, "block3x2a", {0, 1, 7, 8}, 0, 18, "yellow"},
    {13, "block3x2b", {0, 1, 9, 10}, 36, 18, "yellow"},
    {14, "block3x2c", {0, 7, 8, 15}, -18, 36, "yellow"},
    {15, "block3x2d", {0, 8, 9, 17}, 18, 36, "yellow"},
    {16, "block3b", {0, 8, 16}, 0, 36, "darkblue"},
    {17, "block4b", {0, 8, 16, 24}, 0, 54, "orange"},
    {18, "block3x2e", {0, 8, 9, 10}, 36, 18, "green"},
    {19, "block3x2f", {0, 6, 7, 8}, -36, 18, "green"},
    {20, "block3x2g", {0, 1, 2, 8}, 36, 18, "green"},
    {21, "block3x2h", {0, 1, 2, 10}, 36, 18, "green"},
    {22, "block3x2i", {0, 1, 2, 8, 10}, 36, 18, "blue"},
    {23, "block3x2j", {0, 2, 8, 9, 10}, 36, 18, "blue"},
    {24, "block3x2k", {0, 1, 8, 16, 17}, 18, 36, "blue"},
    {25, "block3x2l", {0, 1, 9, 16, 17}, 18, 36, "blue"},
    {26, "block3x3a", {0, 8, 9, 10, 18}, 36, 36, "red"},
    {27, "block3x3b", {0, 6, 7, 8, 14}, -36, 36, "red"},
    {28, "block3x3c", {0, 1, 8, 15, 16}, 0, 36, "red"},
    {29, "block3x3d", {0, 1, 9, 17, 18}, 36, 36, "red"},
    {30, "block3x3e", {0, 8, 16, 17, 18}, 36, 36, "purple"},
    {31, "block3x3f", {0, 8, 14, 15, 16}, -36, 36, "purple"},
    {32, "block3x3g", {0, 1, 2, 8, 16}, 36, 36, "purple"},
    {33, "block3x3h", {0, 1, 2, 10, 18}, 36, 36, "purple"},
    {34, "block2x3a", {0, 1, 8, 16}, 18, 36, "green"},
    {35, "block2x3b", {0, 8, 16, 17}, 18, 36, "green"},
    {36, "block2x3c", {0, 1, 9, 17}, 18, 36, "green"},
    {37, "block2x3d", {0, 8, 15, 16}, -18, 36, "green"},
    {46, "switch", {0}, 0, 0, ""},
    {47, "anpan", {0, 1, 8, 9}, 18, 18, ""},
    {48, "stone", {0}, 0, 0, ""},
    {49, "bekko", {0, 8, 16}, 0, 36, ""},
};

}  // namespace

TEST(BlockCatalogue, MatchesTheTableById) {
    // A wrong size stops the test here, before kind() is asked for ids that may be out of range.
    ASSERT_EQ(info::LIST.size(), 49u);
    for (const Row& row : TABLE) {
        SCOPED_TRACE(row.id);
        const info::BlockKind& k = info::kind(row.id);
        EXPECT_EQ(k.name, row.name);
        EXPECT_EQ(k.ids, row.ids);
        EXPECT_EQ(k.cells(), static_cast<int>(row.ids.size()));
        EXPECT_EQ(k.xOffset, row.xOffset);
        EXPECT_EQ(k.yOffset, row.yOffset);
        EXPECT_EQ(k.color, row.color);
        EXPECT_EQ(k.isSwitch, row.id == 46);
        // The anpan, 47, counts as a stone; the switch, 46, does not.
        EXPECT_EQ(k.isStone, row.id >= 47);
    }
}

TEST(BlockCatalogue, KindsThirtyEightToFortyFiveRepeatKindThirtyThreeUntagged) {
    const info::BlockKind& model = info::kind(33);
    for (int id = 38; id <= 45; ++id) {
        SCOPED_TRACE(id);
        const info::BlockKind& k = info::kind(id);
        EXPECT_EQ(k.name, model.name);
        EXPECT_EQ(k.ids, model.ids);
        EXPECT_EQ(k.xOffset, model.xOffset);
        EXPECT_EQ(k.yOffset, model.yOffset);
        EXPECT_EQ(k.color, "");
        EXPECT_FALSE(k.isSwitch || k.isStone);
    }
}

// Offsets are 8·row + column with the column in -2..4, the anchor being the first cell in reading order.
TEST(BlockCatalogue, EveryKindStartsAtItsAnchorAndIsCentredOnItsBoundingBox) {
    for (int id = 1; id <= 49; ++id) {
        SCOPED_TRACE(id);
        const info::BlockKind& k = info::kind(id);
        ASSERT_FALSE(k.ids.empty());
        EXPECT_EQ(k.ids.front(), 0);
        // Zero is a true starting bound for all three, as the anchor sits at row 0, column 0.
        int cmin = 0, cmax = 0, rmax = 0;
        for (size_t i = 0; i < k.ids.size(); ++i) {
            const int o = k.ids[i];
            EXPECT_GE(o, 0);
            if (i > 0) {
                EXPECT_GT(o, k.ids[i - 1]) << "cells listed in reading order, anchor only once";
            }
            // Adding 2 before dividing keeps columns -2 and -1 in their own row: 14 gives row 2,
            // column -2, where plain division would give row 1, column 6.
            const int r = (o + 2) / 8, c = o - 8 * r;
            EXPECT_GE(c, -2);
            EXPECT_LE(c, 4);
            cmin = std::min(cmin, c);
            cmax = std::max(cmax, c);
            rmax = std::max(rmax, r);
        }
        // The midpoint of the columns times a 36-wide cell. Kind 27 spans columns -2 to 0 and rows
        // 0 to 2, giving -36 and 36.
        EXPECT_EQ(k.xOffset, 18 * (cmin + cmax));
        EXPECT_EQ(k.yOffset, 18 * rmax);
    }
}

TEST(BlockCatalogue, NamesAreDistinctInOrderOfFirstUse) {
    const auto& names = info::names();
    // 49 kinds less the eight that reuse the name of kind 33.
    EXPECT_EQ(names.size(), 41u);
    EXPECT_EQ(names.front(), "block");
    EXPECT_EQ(names.back(), "bekko");
    for (const std::string& n : names) EXPECT_EQ(std::count(names.begin(), names.end(), n), 1) << n;
    // Compares addresses: nine kinds share this name, and the lookup must return the first one's
    // own entry, not a copy or a later repeat.
    EXPECT_EQ(info::byName("block3x3h"), &info::kind(33));
    EXPECT_EQ(info::byName("nothing"), nullptr);
}

TEST(BlockCatalogue, IdsOutsideTheListYieldAnEmptyKind) {
    EXPECT_FALSE(info::exists(0));
    EXPECT_TRUE(info::exists(49));
    EXPECT_FALSE(info::exists(50));
    // In a debug build the lookup must abort with this message; with NDEBUG the block simply runs,
    // and its inner checks require an empty kind instead.
    EXPECT_DEBUG_DEATH(
        {
            const info::BlockKind& k = info::kind(50);
            EXPECT_TRUE(k.ids.empty());
            EXPECT_EQ(k.name, "");
        },
        "out of range");
}
