// The panel base: sizes, show and close states with their sounds and notices, the panel stack
// with the back key, the curtain and the content layer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/common/backkey.hpp"
#include "app/common/globals.hpp"
#include "app/component/panel/base.hpp"
#include "app/events.hpp"
#include "eng/input.hpp"
#include "eng/trace.hpp"
#include "support/headless.hpp"

namespace {

namespace base = app::component::panel::base;
using base::Panel;

// Checks panels in a headless engine through what they leave behind: their own fields, the place
// of body and curtain, the trace and the global panel stack. Time passes only when a test calls
// runFor or runFrames, so a transition can be checked halfway or just after it was started. Sounds
// and events are read back from the trace, which gathers everything since the last clear, so a
// test that wants only its latest step clears it first.
class PanelTest : public ::testing::Test {
protected:
    eng::Engine& engine() { return h.engine(); }
    std::shared_ptr<Panel> make() {
        auto p = base::create();
        p->x = 160;
        p->y = 240;
        return p;
    }
    /// Sounds the panels asked for, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const auto& line : h.engine().trace().linesOf("panel-sound")) out.push_back(line["name"]);
        return out;
    }
    // Counts the matching lines since the trace was last cleared. A line without a name reads as
    // "" and so adds nothing.
    int triggered(const std::string& name) const {
        int n = 0;
        for (const auto& line : h.engine().trace().linesOf("event")) n += line.value("name", "") == name;
        return n;
    }
    mutable testsupport::Headless h;
};

TEST(PanelBox, LargestTwoByThreeBoxThatFits) {
    struct Case {
        double w, h, maxW, maxH;
    };
    // The width is the smaller of w and two thirds of h, and the height is one and a half times
    // that. 320x568 is held by its width (320 * 1.5 = 480), 300x300 by its height (300 * 2 / 3 =
    // 200).
    for (Case c : {Case{320, 480, 320, 480}, Case{320, 568, 320, 480}, Case{360, 480, 320, 480},
                   Case{640, 480, 320, 480}, Case{300, 300, 200, 300}}) {
        base::Box b = base::maxBox(c.w, c.h);
        EXPECT_DOUBLE_EQ(b.width, c.maxW) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(b.height, c.maxH) << c.w << "x" << c.h;
    }
}

TEST_F(PanelTest, CreatedHiddenWithCurtainBodyContentAndTitle) {
    auto p = make();
    EXPECT_FALSE(p->isVisible);
    EXPECT_FALSE(p->isActive);
    EXPECT_DOUBLE_EQ(p->alpha, 0);
    EXPECT_DOUBLE_EQ(p->MAX_WIDTH, 320);
    EXPECT_DOUBLE_EQ(p->MAX_HEIGHT, 480);
    // The order of children matters: the curtain is at 0, beneath the body, and inside the body
    // the title lies above the content.
    ASSERT_EQ(p->numChildren(), 2);
    EXPECT_EQ(p->child(0).get(), p->curtain());
    EXPECT_DOUBLE_EQ(p->curtain()->width(), 640);
    EXPECT_DOUBLE_EQ(p->curtain()->height(), 1152);
    EXPECT_EQ(p->body().indexOf(&p->content()), 0);
    EXPECT_EQ(p->body().indexOf(&p->title()), 1);
    p->init();
    EXPECT_EQ(triggered(app::events::READY_PANEL), 1);
}

// Which sound each way of showing and closing asks for, and how the switches silence them.
TEST_F(PanelTest, ShowAndCloseSounds) {
    using Op = void (Panel::*)();
    struct Case {
        const char* name;
        Op op;
        void (Panel::*silence)();
        std::optional<std::string> sound;
    };
    // The name is only printed when a row fails; op decides what runs. The closing rows start from
    // a panel that was never shown, so the sound hangs on the call and not on the panel's state.
    // hide is silent even with all sounds on.
    const Case cases[] = {
        {"show", &Panel::show, nullptr, "showPanel"},
        {"fadeIn", &Panel::fadeIn, nullptr, "showPanel"},
        {"slideIn", &Panel::slideIn, nullptr, "showPanel"},
        {"popIn", &Panel::popIn, nullptr, "showPanel"},
        {"show, show sound off", &Panel::show, &Panel::disableShowSound, std::nullopt},
        {"show, all off", &Panel::popIn, &Panel::disableSound, std::nullopt},
        {"show, close sound off", &Panel::fadeIn, &Panel::disableCloseSound, "showPanel"},
        {"hide", &Panel::hide, nullptr, std::nullopt},
        {"fadeOut", &Panel::fadeOut, nullptr, "closePanel"},
        {"slideOut", &Panel::slideOut, nullptr, "closePanel"},
        {"fadeOut, close sound off", &Panel::fadeOut, &Panel::disableCloseSound, std::nullopt},
        {"slideOut, show sound off", &Panel::slideOut, &Panel::disableShowSound, "closePanel"},
        {"slideOut, all off", &Panel::slideOut, &Panel::disableSound, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new panel for each row, because the sound switches belong to the panel and would carry
        // over into the next row.
        auto p = make();
        if (c.silence) (p.get()->*c.silence)();
        // Cleared just before the operation, so that sounds() holds what this one call asked for.
        engine().trace().clear();
        (p.get()->*c.op)();
        auto asked = sounds();
        if (c.sound) {
            ASSERT_EQ(asked.size(), 1u) << c.name;
            EXPECT_EQ(asked[0], *c.sound) << c.name;
        } else {
            EXPECT_TRUE(asked.empty()) << c.name;
        }
        p->destory();
    }
    // enableSound must undo both halves of disableSound. No time passes between show and fadeOut,
    // so both sounds are asked for at the call and not at the end of a transition.
    auto p = make();
    p->disableSound();
    p->enableSound();
    engine().trace().clear();
    p->show();
    p->fadeOut();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"showPanel", "closePanel"}));
}

TEST_F(PanelTest, StateThroughShowsAndCloses) {
    auto p = make();
    p->fadeIn();
    EXPECT_TRUE(p->isVisible);
    EXPECT_TRUE(p->isActive);
    // Halfway through the fade the alpha is only held between 0.3 and 0.7, which leaves room for
    // the easing curve and for whole frames. After 550 ms in all it must be exactly 1.
    engine().runFor(250);
    EXPECT_GT(p->alpha, 0.3);
    EXPECT_LT(p->alpha, 0.7);
    engine().runFor(300);
    EXPECT_DOUBLE_EQ(p->alpha, 1);

    p->fadeOut();
    EXPECT_TRUE(p->isActive) << "inactive only once the fade is over";
    engine().runFor(250);
    EXPECT_FALSE(p->isActive);
    EXPECT_TRUE(p->isVisible) << "fadeOut leaves the visible flag set";
    EXPECT_DOUBLE_EQ(p->alpha, 0);

    // The fade before left alpha at 0, so slideIn has to bring it back as well. The body starts
    // one panel width to the right, at 320, and comes to rest at 0.
    p->slideIn();
    EXPECT_TRUE(p->isActive);
    EXPECT_DOUBLE_EQ(p->body().x, 320);
    engine().runFor(550);
    EXPECT_DOUBLE_EQ(p->body().x, 0);
    EXPECT_DOUBLE_EQ(p->alpha, 1);
    p->slideOut();
    EXPECT_FALSE(p->isActive) << "slideOut is inactive at once";
    engine().runFor(550);
    EXPECT_DOUBLE_EQ(p->body().x, 320);
    EXPECT_DOUBLE_EQ(p->alpha, 0);

    p->show();
    EXPECT_DOUBLE_EQ(p->alpha, 1);
    p->hide();
    EXPECT_FALSE(p->isVisible);
    EXPECT_FALSE(p->isActive);
    EXPECT_DOUBLE_EQ(p->alpha, 0);
    // The three shows are fadeIn, slideIn and show, the three closes fadeOut, slideOut and hide.
    // So hide gives its notice although it asks for no sound.
    EXPECT_EQ(triggered(app::events::SHOW_PANEL), 3);
    EXPECT_EQ(triggered(app::events::CLOSE_PANEL), 3);
}

TEST_F(PanelTest, PopInDropsOvershootsAndSettles) {
    auto p = make();
    p->popIn();
    EXPECT_DOUBLE_EQ(p->body().y, 480);
    // Keeps the smallest y seen: the body starts at 480, runs past its rest at 0 to about -50 and
    // comes back. It is looked at once per frame and can miss the exact peak, hence the tolerance
    // of 1.
    double highest = 480;
    for (int i = 0; i < 60; ++i) {
        engine().runFrames(1);
        highest = std::min(highest, p->body().y);
    }
    EXPECT_NEAR(highest, -50, 1);
    EXPECT_DOUBLE_EQ(p->body().y, 0);
    EXPECT_DOUBLE_EQ(p->body().x, 0);
}

TEST_F(PanelTest, BackablePanelsTakeTheirPlaceOnTheStackAndTheBackKeyClosesTheTop) {
    // A reference to the global stack, so each check below sees its present state.
    auto& stack = app::common::globals().panelStack;
    auto plain = make();
    plain->show();
    EXPECT_TRUE(stack.empty()) << "not backable: never stacked";
    plain->hide();

    auto lower = make(), upper = make();
    lower->setBackable();
    upper->setBackable();
    lower->show();
    upper->fadeIn();
    ASSERT_EQ(stack.size(), 2u);
    // An entry holds its panel weakly: it must be locked to reach the panel and does not keep it
    // alive.
    EXPECT_EQ(stack.back().object.lock().get(), upper.get());

    // The entry leaves the stack at once, while the panel is only expected to be inactive after
    // its closing transition, 250 ms later.
    app::common::backkey::onRelease();
    EXPECT_EQ(stack.size(), 1u);
    engine().runFor(250);
    EXPECT_FALSE(upper->isActive);
    EXPECT_TRUE(lower->isActive);

    // A close pops the last entry, whichever panel it is.
    upper->show();
    // The stack is lower, upper at this point. Hiding lower takes off upper's entry, so lower's
    // own stays behind although lower is hidden.
    lower->hide();
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back().object.lock().get(), lower.get());

    // Unlike a close, destroying looks for the panel's own entry, and here that is the one left
    // over.
    lower->destory();
    EXPECT_TRUE(stack.empty()) << "a destroyed panel leaves no entry behind";
}

TEST_F(PanelTest, CurtainColourAlphaAndTouches) {
    auto p = make();
    // curtain() gives a plain display object; the fill can only be read from the Rect behind it.
    auto* curtain = dynamic_cast<eng::Rect*>(p->curtain());
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->fill, (eng::Color{1, 1, 1, 1}));
    EXPECT_DOUBLE_EQ(curtain->alpha, 0.4);

    p->hideCurtain();
    p->showCurtain();
    EXPECT_TRUE(curtain->isVisible);
    EXPECT_EQ(curtain->fill, (eng::Color{1, 1, 1, 1})) << "no arguments keep the colour";
    EXPECT_DOUBLE_EQ(curtain->alpha, 0.4);
    // A single argument is a whole new colour: red becomes 0.2, and the green and blue left out
    // become 0.
    p->showCurtain(0.2);
    EXPECT_EQ(curtain->fill, (eng::Color{0.2, 0, 0, 1}));
    // With the three colour arguments empty, only the alpha changes and the 0.2 red stays.
    p->showCurtain({}, {}, {}, 0.7);
    EXPECT_EQ(curtain->fill, (eng::Color{0.2, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(curtain->alpha, 0.7);

    // Beneath the panel: something that counts touches.
    int beneath = 0;
    auto under = eng::newRect(engine().root(), 160, 240, 320, 480);
    // Sent to the back so that the panel's curtain lies over it and gets the touches first.
    engine().root().toBack(under.get());
    under->addTouchListener([&beneath](const eng::TouchEvent&) { return ++beneath, true; });
    p->show();
    // Each call injects two touch events, began and ended, so a touch that gets through raises the
    // count by 2.
    auto touch = [this] {
        engine().input().injectTouch(eng::TouchPhase::began, 0, 50, 50);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, 50, 50);
        engine().runFrames(1);
    };
    touch();
    EXPECT_EQ(beneath, 0) << "a shown curtain swallows touches";
    p->hideCurtain();
    touch();
    EXPECT_EQ(beneath, 2) << "a hidden curtain lets them through";

    // Without a first child the curtain operations do nothing.
    p->child(1)->removeSelf();
    p->child(0)->removeSelf();
    p->showCurtain(1, 1, 1, 1);
    p->hideCurtain();
    EXPECT_EQ(p->numChildren(), 0);
}

// Content that wants to be told when it is cleared. clearContent calls destory() on a Destroyable,
// which must then remove itself, while a plain object such as the Rect is just removed.
class Tidy : public eng::Group, public base::Destroyable {
public:
    explicit Tidy(int& count) : count_(count) {}
    void destory() override {
        ++count_;
        removeSelf();
    }

private:
    int& count_;
};

TEST_F(PanelTest, ContentLayerFadesClearsAndComesToTheTop) {
    auto p = make();
    int destroyed = 0;
    auto tidy = std::make_shared<Tidy>(destroyed);
    auto plain = std::make_shared<eng::Rect>(10, 10);
    p->addContent(tidy);
    p->addContent(plain);
    EXPECT_DOUBLE_EQ(plain->alpha, 0);
    engine().runFor(350);
    EXPECT_DOUBLE_EQ(plain->alpha, 1);

    // clearContent puts a new layer in place of the old one, so content() names another object
    // afterwards. This pointer keeps the old layer alive for the check that it was removed.
    auto before = p->contentPtr();
    p->clearContent();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(before->isRemoved());
    EXPECT_TRUE(plain->isRemoved());
    EXPECT_EQ(p->content().numChildren(), 0);
    EXPECT_EQ(p->body().indexOf(&p->content()), 1) << "the fresh content lies above the title";

    // Raising the title pushes the content down to index 0, so the index 1 below shows that
    // fadeInContent brings it up by itself, at the start of the fade.
    p->body().toFront(&p->title());
    p->hideContent();
    EXPECT_DOUBLE_EQ(p->content().alpha, 0);
    p->fadeInContent();
    EXPECT_EQ(p->body().indexOf(&p->content()), 1);
    engine().runFor(550);
    EXPECT_DOUBLE_EQ(p->content().alpha, 1);
    p->fadeOutContent();
    engine().runFor(550);
    EXPECT_DOUBLE_EQ(p->content().alpha, 0);
    p->body().toFront(&p->title());
    // Works at once, without a transition: no time passes before the alpha and the place are
    // checked.
    p->showContent();
    EXPECT_DOUBLE_EQ(p->content().alpha, 1);
    EXPECT_EQ(p->body().indexOf(&p->content()), 1);
}

}  // namespace
