// The stack as a whole: scrolling, cleaning, the hill and the progress mark.
#include "play_fixture.hpp"

namespace {

using namespace playtest;

class Stack : public PlayTest {};

// Sends the scroll event by hand. Its only argument is the distance, and a positive one lowers y,
// which moves things up the screen.
void up(double d) { eng::current().bus().trigger("up", nlohmann::json::array({d})); }

TEST_F(Stack, EverythingScrollsAndObserversOfRemovedObjectsStopThemselves) {
    manager::init("challenge");
    auto hill = manager::createBottom(*stack, 4);
    auto mark = manager::createProgress(*stack, 720, 0.5);
    manager::createSet({.group = *stack, .backGroup = *back, .setId = 1, .blockKinds = 1});
    auto stone = manager::addStone(*stack);
    ASSERT_TRUE(hill && mark && stone);
    const double hillY = hill->y, markY = mark->y, stoneY = stone->y, firstY = blocks()[0]->y;
    const size_t observers = engine->bus().observerCount("up");
    EXPECT_EQ(observers, 27u);  // hill, mark, 24 blocks, stone
    up(30);
    EXPECT_DOUBLE_EQ(hill->y, hillY - 30);
    EXPECT_DOUBLE_EQ(mark->y, markY - 30);
    EXPECT_DOUBLE_EQ(stone->y, stoneY - 30);
    EXPECT_DOUBLE_EQ(blocks()[0]->y, firstY - 30);

    stack->removeSelf();
    // Removing the group leaves the observers registered. Each one finds out at the next "up" that
    // its object is gone and only then unregisters, so the count drops to 0 after the following
    // event.
    EXPECT_EQ(engine->bus().observerCount("up"), observers);
    up(10);
    EXPECT_EQ(engine->bus().observerCount("up"), 0u);
}

TEST_F(Stack, ASetMadeDuringAnUpIsMovedOnlyByLaterOnes) {
    manager::init("challenge");
    engine->physics().pause();
    bool added = false;
    engine->bus().observe("up", [&](const nlohmann::json&) {
        // The second "up" calls this observer again; without the flag it would add another set.
        if (added) return;
        added = true;
        manager::createSet({.group = *stack, .backGroup = *back, .setId = 2, .blockKinds = 1});
    });
    up(20);
    ASSERT_EQ(blocks().size(), 24u);
    const double placed = manager::cellY(2, 2);
    // Observers added while an event is being delivered must not receive that event. Otherwise the
    // new blocks would already be 20 too high, since they were placed for the position after the
    // scroll.
    EXPECT_DOUBLE_EQ(blocks()[0]->y, placed);
    up(20);
    EXPECT_DOUBLE_EQ(blocks()[0]->y, placed - 20);
}

TEST_F(Stack, CleaningRemovesFallenBlocksAndForgetsRemovedEntries) {
    manager::init("challenge");
    engine->physics().pause();
    // The limit is 1000 and only a block beyond it is removed: 1001 goes, 1000 stays.
    auto low = manager::create({.id = 1, .group = *stack, .x = 100, .y = 1001});
    auto edge = manager::create({.id = 1, .group = *stack, .x = 100, .y = 1000});
    auto gone = manager::create({.id = 1, .group = *stack, .x = 100, .y = 300});
    auto kept = manager::create({.id = 1, .group = *stack, .x = 140, .y = 300});
    // This leaves a stale entry in blockList, which cleanBlocks has to drop although the block
    // never fell.
    gone->removeSelf();
    manager::cleanBlocks();
    EXPECT_TRUE(low->isRemoved());
    EXPECT_FALSE(edge->isRemoved());
    EXPECT_FALSE(kept->isRemoved());
    ASSERT_EQ(state().blockList.size(), 2u);
    // The entries that remain keep their order.
    EXPECT_EQ(state().blockList[0].lock(), edge);
    EXPECT_EQ(state().blockList[1].lock(), kept);
}

TEST_F(Stack, HillSitsBelowTheLastSetAndOnlyTheHeroLandsOnIt) {
    manager::init("level", 1);
    auto hill = manager::createBottom(*stack, 4);
    EXPECT_DOUBLE_EQ(hill->x, 160);
    EXPECT_DOUBLE_EQ(hill->y, 730);
    EXPECT_EQ(state().bottom.lock(), hill);
    ASSERT_NE(hill->body(), nullptr);
    EXPECT_EQ(hill->body()->bodyType(), eng::BodyType::static_);
    // A positive distance moves the hill down here, the opposite of the "up" event: 730 + 144 =
    // 874.
    hill->upY(144);
    EXPECT_DOUBLE_EQ(hill->y, 874);
    // Puts the hill back at 730, where the falling bodies below are to meet it.
    hill->upY(-144);

    // A plain block lands on the hill: nothing. A hero part does: the play may succeed.
    manager::create({.id = 1, .group = *stack, .x = 100, .y = 600});
    engine->runFor(1000);
    EXPECT_FALSE(state().canSuccess);
    auto part = eng::newRect(*stack, 200, 600, 20, 20);
    // The part is a plain rectangle. The mark is what makes the hill's collision count it as the
    // hero.
    part->mark<block::Grumbo>();
    engine->physics().addBody(*part, eng::BodyType::dynamic, {FakeHero::box(20, 20)});
    engine->runFor(1000);
    EXPECT_TRUE(state().canSuccess);
    // A smaller y is higher on the screen, so the part has not sunk through the hill.
    EXPECT_LT(part->y, hill->y) << "it rests on top";
}

TEST_F(Stack, ProgressMarkOnlyForAFractionStrictlyInside) {
    manager::init("level", 3);
    EXPECT_EQ(manager::createProgress(*stack, 432, 0), nullptr);
    EXPECT_EQ(manager::createProgress(*stack, 432, 1), nullptr);
    // A refused mark must not leave an object in the group either.
    EXPECT_EQ(stack->numChildren(), 0);
    auto mark = manager::createProgress(*stack, 432, 0.25);
    ASSERT_NE(mark, nullptr);
    EXPECT_DOUBLE_EQ(mark->x, 160);
    // The middle term is the fraction of the height: 0.25 * 432 = 108, which gives 352.
    EXPECT_DOUBLE_EQ(mark->y, 120 + 108 + 124);
    EXPECT_DOUBLE_EQ(mark->alpha, 0.5);
    EXPECT_EQ(state().progress.lock(), mark);
}

}  // namespace
