// Laying out sets: random sets, templates, the template list of a play, and where blocks land.
#include <map>
#include <set>

#include "app/component/block/info.hpp"
#include "app/component/block/level.hpp"
#include "app/component/block/template.hpp"
#include "play_fixture.hpp"

namespace {

using namespace playtest;
namespace info = app::component::block::info;
namespace templates = app::component::block::templates;
using manager::Layout;

// Layout entry of a cell that anchors no block. Such a cell may still be covered by a bigger block
// anchored elsewhere, so a 999 by itself does not mean a hole.
constexpr int kNg = 999;

// Every cell a layout covers, or a failure naming the cell that is covered twice or forbidden.
std::map<int, int> coveredCells(const Layout& layout) {
    // Maps each covered cell to the cell that anchors its block. Cells are numbered from 1 to 32,
    // so entry 0 of the layout is not read.
    std::map<int, int> owner;
    for (int cell = 1; cell <= 32; ++cell) {
        const int id = layout[static_cast<size_t>(cell)];
        if (id == kNg) continue;
        for (int offset : info::kind(id).ids) {
            const int c = cell + offset;
            EXPECT_LE(c, 32) << "kind " << id << " at " << cell << " leaves the set";
            // A row has eight cells, and those with remainder 0 or 1 are blocked. A block that
            // sticks out past cell 7 would cover cell 8, remainder 0, so wrapping into the next
            // row is caught here too.
            EXPECT_GE(c % 8, 2) << "kind " << id << " at " << cell << " covers a blocked column";
            // emplace refuses a key that is already there, which is how an overlap shows. The
            // checks do not stop the function, so the map comes back even after a failure.
            EXPECT_TRUE(owner.emplace(c, cell).second) << "cell " << c << " covered twice";
        }
    }
    return owner;
}

// Six cells in each of the four rows: 2 to 7, 10 to 15, 18 to 23 and 26 to 31, 24 in all.
std::set<int> usableCells() {
    std::set<int> cells;
    for (int c = 1; c <= 32; ++c)
        if (c % 8 >= 2) cells.insert(c);
    return cells;
}

class SetLayout : public PlayTest {};

TEST_F(SetLayout, RandomSetsFillEveryUsableCellWithoutOverlapOrWrap) {
    manager::init("challenge");
    for (int kinds : {1, 2, 8, 19, 37, 45}) {
        // Layouts are random, so each limit is tried 40 times.
        for (int round = 0; round < 40; ++round) {
            const Layout layout = manager::randomLayout(kinds);
            std::set<int> covered;
            for (auto& [cell, anchor] : coveredCells(layout)) covered.insert(cell);
            // Comparing whole sets finds a hole as well as a cell too many.
            ASSERT_EQ(covered, usableCells()) << "blockKinds " << kinds;
            for (int cell = 1; cell <= 32; ++cell) {
                const int id = layout[static_cast<size_t>(cell)];
                if (id != kNg) {
                    // blockKinds is the highest kind id a random set may use, itself included.
                    EXPECT_LE(id, kinds);
                }
            }
        }
    }
}

TEST_F(SetLayout, OneKindGivesTwentyFourSingleCells) {
    manager::init("challenge");
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 1, .blockKinds = 1});
    ASSERT_EQ(blocks().size(), 24u);
    for (auto& b : blocks()) EXPECT_EQ(b->kindId, 1);
}

TEST_F(SetLayout, TemplateListIsConsumedSetBySetThenSetsAreRandom) {
    manager::init("challenge");
    // An entry 0 asks for a random set, any other names a template. Once the list has run out,
    // sets are random again, so three calls go through all three cases.
    state().templateList = {0, 14};
    const Layout first = manager::nextLayout(1);
    const Layout second = manager::nextLayout(1);  // a template ignores blockKinds
    const Layout third = manager::nextLayout(1);
    EXPECT_EQ(coveredCells(first).size(), 24u);
    for (int c = 1; c <= 32; ++c)
        if (first[static_cast<size_t>(c)] != kNg) {
            EXPECT_EQ(first[static_cast<size_t>(c)], 1);
        }
    EXPECT_EQ(second, templates::get(14));
    // Cell 2 is the first usable cell, and with one kind to choose from a random set must have
    // kind 1 there.
    EXPECT_EQ(third[2], 1);
    EXPECT_TRUE(state().templateList.empty());
}

TEST_F(SetLayout, TemplateWithHolesLeavesThemEmpty) {
    manager::init("challenge");
    state().templateList = {11};
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 1, .blockKinds = 37});
    EXPECT_EQ(blocks().size(), 5u);  // 2:7, 6:7, 18:7, 20:7, 22:7
    auto covered = coveredCells(templates::get(11));
    // These cells are the gap in the first two rows between the blocks anchored at 2 and 6.
    for (int hole : {4, 5, 12, 13}) EXPECT_FALSE(covered.count(hole)) << hole;
}

TEST_F(SetLayout, InitCopiesTheTemplateListOfThePlay) {
    namespace level = app::component::block::level;
    struct Case {
        std::string mode;
        std::optional<int> level;
        std::vector<int> expected;
        std::optional<int> keptLevel;
    };
    const std::vector<Case> cases = {
        {"level", 1, {37, 99, 92}, 1},
        {"level", 10, {7, 13, 62, 27}, 10},
        {"timeattack", std::nullopt, level::getLevelData("timeattack", 0).templateList, std::nullopt},
        {"challenge", std::nullopt, {}, std::nullopt},
        {"challenge", 12, {}, std::nullopt},  // a level number counts only in level mode
    };
    for (const auto& c : cases) {
        // Each init has to replace what the play before it left, both the list and the level.
        manager::init(c.mode, c.level);
        EXPECT_EQ(state().templateList, c.expected) << c.mode;
        EXPECT_EQ(state().level, c.keptLevel) << c.mode;
        manager::nextLayout(8);  // consumes the copy only
    }
    // If init had handed out the level table itself, the nextLayout call above would have taken 37
    // off this list.
    EXPECT_EQ(level::getLevelData("level", 1).templateList, (std::vector<int>{37, 99, 92}));
    ASSERT_EQ(level::getLevelData("timeattack", 0).templateList.size(), 30u);
}

TEST_F(SetLayout, BlocksSitOnTheirCellsShiftedByTheScrollTally) {
    manager::init("challenge");
    // The same template twice gives seven blocks a set, so block 7 of the list is block 0 again,
    // one set later.
    state().templateList = {1, 1};
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 1, .blockKinds = 8});
    // Only the tally is set and no "up" is sent, so the first set stays where it is. The second
    // has to add the tally itself: 300 + 432 - 50 = 682.
    state().movedY = -50;
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 4, .blockKinds = 8});
    auto all = blocks();
    ASSERT_EQ(all.size(), 14u);
    // Template 1 anchors kind 32 at cell 2: cell centre (66, 264), image centred 36 right and down.
    EXPECT_EQ(all[0]->kindId, 32);
    EXPECT_DOUBLE_EQ(all[0]->x, 102);
    EXPECT_DOUBLE_EQ(all[0]->y, 300);
    EXPECT_DOUBLE_EQ(all[0]->xScale, 0.53);
    EXPECT_NE(all[0]->body(), nullptr);
    EXPECT_EQ(all[0]->body()->bodyType(), eng::BodyType::dynamic);
    // The same block of set 4: three sets lower, 50 higher for the scroll.
    EXPECT_DOUBLE_EQ(all[7]->y, 300 + 3 * 144 - 50);
    // Kind 3 at cell 29: centre (174, 264 + 108), offset 36 right.
    EXPECT_EQ(all[6]->kindId, 3);
    EXPECT_DOUBLE_EQ(all[6]->x, 210);
    EXPECT_DOUBLE_EQ(all[6]->y, 372);
}

TEST_F(SetLayout, SetsOneToThreeFadeInAndLaterSetsAppearAtOnce) {
    manager::init("challenge");
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 3, .blockKinds = 1});
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 4, .blockKinds = 1});
    // The blocks have dynamic bodies. With physics paused they stay put while the clock runs for
    // the fade.
    engine->physics().pause();
    auto all = blocks();
    ASSERT_EQ(all.size(), 48u);
    EXPECT_EQ(all[0]->alpha, 0);
    // Each set has 24 blocks, so index 24 is the first block of set 4.
    EXPECT_EQ(all[24]->alpha, 1);
    engine->runFor(80);
    EXPECT_EQ(all[0]->alpha, 0);  // the fade waits 100 ms
    engine->runFor(100);
    // 180 ms have passed, so the fade is under way; at 330 ms it must be over.
    EXPECT_GT(all[0]->alpha, 0);
    EXPECT_LT(all[0]->alpha, 1);
    engine->runFor(150);
    EXPECT_EQ(all[0]->alpha, 1);
}

}  // namespace
