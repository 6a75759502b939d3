// Read marks and the tutorials' content.
#include <gtest/gtest.h>

#include "app/model/kvstrage.hpp"
#include "app/model/tutorial.hpp"
#include "support/headless.hpp"

namespace {

namespace model = app::model::tutorial;
namespace kv = app::model::kvstrage;

TEST(TutorialMarks, ReadOnlyWhenTheStoredValueIsANumber) {
    testsupport::Headless h;
    EXPECT_EQ(model::key("stage1"), "tutorial-stage1");
    EXPECT_FALSE(model::isRead("stage1")) << "nothing stored";
    struct Case {
        const char* stored;
        bool read;
    };
    // A mark counts as read when the whole stored text is a number, whatever its value: "0"
    // passes, "1x" does not.
    for (Case c : {Case{"1", true}, Case{"0", true}, Case{"2.5", true}, Case{"yes", false}, Case{"", false},
                   Case{"1x", false}}) {
        kv::set(model::key("top"), c.stored);
        EXPECT_EQ(model::isRead("top"), c.read) << '"' << c.stored << '"';
    }
    // read() writes the mark, here "1" under tutorial-stage1; the loop above only touched the key
    // for "top".
    model::read("stage1");
    EXPECT_TRUE(model::isRead("stage1"));
    EXPECT_EQ(kv::get("tutorial-stage1"), "1");
    EXPECT_FALSE(model::isRead("stage2")) << "marks are per name";
}

TEST(TutorialContent, TheFirstTutorialIsFourPagesThenTheKnock) {
    EXPECT_EQ(model::getById(0), nullptr);
    EXPECT_EQ(model::getById(2), nullptr);
    const model::Tutorial* t = model::getById(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, 1);
    EXPECT_EQ(t->type, "stage");
    ASSERT_EQ(t->step.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        const auto& page = t->step[static_cast<size_t>(i)];
        ASSERT_TRUE(page.text) << i;
        EXPECT_EQ(page.text->back(), '\n') << "a page ends with a line break";
        // With no trigger of their own, these pages wait for an OK tap.
        EXPECT_FALSE(page.maskInfo || page.nextTrigger || page.position || page.actor) << i;
    }
    const auto& knock = t->step[4];
    EXPECT_FALSE(knock.text);
    // This step waits for the score event instead of a tap, so knocking the block is what ends the
    // tutorial.
    EXPECT_EQ(knock.nextTrigger, "get-score");
    ASSERT_TRUE(knock.maskInfo);
    ASSERT_EQ(knock.maskInfo->size(), 1u);
    const auto& hole = knock.maskInfo->front();
    EXPECT_EQ(hole.type, "rect");
    // x and y are the hole's centre: 72 wide around 156 covers 120 to 192, and 72 high around 260
    // covers 224 to 296.
    EXPECT_DOUBLE_EQ(hole.x, 156);
    EXPECT_DOUBLE_EQ(hole.y, 260);
    EXPECT_DOUBLE_EQ(hole.width, 72);
    EXPECT_DOUBLE_EQ(hole.height, 72);
}

}  // namespace
