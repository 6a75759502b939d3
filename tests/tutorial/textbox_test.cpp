// The text box: one text object per line, spaced by size x line height, aligned at the origin.
#include <gtest/gtest.h>

#include "app/component/ui/textbox.hpp"
#include "support/headless.hpp"

namespace {

namespace textbox = app::component::ui::textbox;

// The unset options matter as much as size: the line height, the "left"-like anchor of 0, the font
// and the color checked below are defaults.
TEST(TextBox, LaysOutOneLinePerBreakAndAlignsAtTheOrigin) {
    testsupport::Headless h;
    textbox::Options o;
    o.size = 28;
    auto box = textbox::create(o, &h.engine().root());
    EXPECT_EQ(box->parent(), &h.engine().root());
    EXPECT_EQ(box->lines().size(), 1u) << "the empty default text is one empty line";

    // Splitting at each break gives one piece more than there are breaks: two here, so three
    // lines.
    box->setText(std::string("いち\nに\n"));
    ASSERT_EQ(box->lines().size(), 3u);
    EXPECT_EQ(box->lines()[0]->text(), "いち");
    EXPECT_EQ(box->lines()[2]->text(), "") << "a closing break leaves an empty last line";
    // The step of 42 is the size 28 times a default line height of 1.5, which puts the lines at y
    // 0, 42 and 84.
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_DOUBLE_EQ(box->lines()[j]->y, j * 42.0);
        EXPECT_DOUBLE_EQ(box->lines()[j]->x, 0);
        EXPECT_DOUBLE_EQ(box->lines()[j]->anchorX, 0);
        EXPECT_DOUBLE_EQ(box->lines()[j]->style().size, 28);
        EXPECT_EQ(box->lines()[j]->style().font, "HiraKakuProN-W6");
        EXPECT_EQ(box->lines()[j]->style().color, (eng::Color{0.192, 0.192, 0.192, 1}));
    }
    // The line made by create() must leave the group too; left behind, it would make this 4.
    EXPECT_EQ(box->lineGroup().numChildren(), 3) << "old lines are removed";

    box->setText(std::nullopt);
    EXPECT_EQ(box->lines().size(), 3u) << "an absent text changes nothing";

    struct Case {
        const char* align;
        double anchor;
    };
    // Two names share the anchor 0.5. The second line stands at 1 x 10 x 2 = 20 under each
    // alignment.
    for (Case c : {Case{"left", 0}, Case{"right", 1}, Case{"center", 0.5}, Case{"middle", 0.5}}) {
        textbox::Options aligned;
        aligned.align = c.align;
        aligned.text = "a\nb";
        aligned.lineHeight = 2;
        aligned.size = 10;
        auto b = textbox::create(aligned);
        ASSERT_EQ(b->lines().size(), 2u);
        EXPECT_DOUBLE_EQ(b->lines()[1]->anchorX, c.anchor) << c.align;
        EXPECT_DOUBLE_EQ(b->lines()[1]->y, 20) << c.align;
    }
}

}  // namespace
