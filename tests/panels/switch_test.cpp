// The on/off switch: what a tap calls and shows, and the deferred turns through bus events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/component/ui/switch.hpp"
#include "eng/bus.hpp"
#include "eng/input.hpp"
#include "support/headless.hpp"

namespace {

namespace sw = app::component::ui::switch_;

// Taps a switch at a fixed point and compares the order of its callbacks, gathered in one list,
// with the picture it shows. A switch is two pictures lying side by side in the group, and turning
// it swaps their alphas. createSwitch returns the "on" picture, which stands for the whole switch
// when its state is asked.
class SwitchTest : public ::testing::Test {
protected:
    eng::Engine& engine() { return h.engine(); }
    // A switch with all four callbacks and no observed event names, so a tap turns it at once.
    // Tests that want a deferred turn add a name.
    sw::SwitchOptions options(bool on) {
        sw::SwitchOptions o;
        o.group = &engine().root();
        o.onImage = "images/tafu/panel/on.png";
        o.offImage = "images/tafu/panel/off.png";
        o.isActive = on;
        o.x = 160;
        o.y = 240;
        o.onFunc = [this] { calls.push_back("on"); };
        o.offFunc = [this] { calls.push_back("off"); };
        o.onBeforeFunc = [this] { calls.push_back("onBefore"); };
        o.offBeforeFunc = [this] { calls.push_back("offBefore"); };
        return o;
    }
    void tap() {
        engine().input().injectTouch(eng::TouchPhase::began, 0, 160, 240);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, 160, 240);
        engine().runFrames(1);
    }
    /// The "off" picture: the one created right after the "on" picture.
    eng::DisplayObject& offOf(const eng::DisplayObject& on) {
        // Holds only while nothing is placed between the two pictures and both are still in the
        // root.
        auto& root = engine().root();
        return *root.child(root.indexOf(&on) + 1);
    }
    // Checks the state and both alphas together, so a switch that shows both pictures or neither
    // fails as well.
    void expectShowing(const eng::DisplayObject& on, bool isOn, const char* when) {
        EXPECT_EQ(sw::isOn(on), isOn) << when;
        EXPECT_DOUBLE_EQ(on.alpha, isOn ? 1 : 0) << when;
        EXPECT_DOUBLE_EQ(offOf(on).alpha, isOn ? 0 : 1) << when;
    }
    testsupport::Headless h;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(SwitchTest, EachTapTurnsItAndCallsTheBeforeAndAfterFunctions) {
    auto on = sw::createSwitch(options(true));
    ASSERT_NE(on, nullptr);
    EXPECT_DOUBLE_EQ(on->xScale, 0.5);
    expectShowing(*on, true, "created on");
    tap();
    EXPECT_EQ(calls, (Calls{"offBefore", "off"}));
    expectShowing(*on, false, "after one tap");
    tap();
    EXPECT_EQ(calls, (Calls{"offBefore", "off", "onBefore", "on"}));
    expectShowing(*on, true, "after two taps");
    engine().runFor(300);  // the squash is over: the scale is back
    EXPECT_DOUBLE_EQ(on->xScale, 0.5);
    EXPECT_DOUBLE_EQ(offOf(*on).yScale, 0.5);

    // Both switches lie at the same point. Only the upper one may answer, or the list would hold
    // the first one's calls too.
    calls.clear();
    auto off = sw::createSwitch(options(false));  // lies on top now and takes the taps
    expectShowing(*off, false, "created off");
    tap();
    EXPECT_EQ(calls, (Calls{"onBefore", "on"}));
    expectShowing(*off, true, "turned on");
}

TEST_F(SwitchTest, ObservedNamesDeferTheTurnToTheirEvents) {
    auto o = options(true);
    // The name belongs to the "on" state: it puts off the turn from on to off.
    o.onObserveName = "allow-off";
    auto on = sw::createSwitch(o);
    // The before function runs with the tap itself; the turn and the "off" call wait for the
    // event.
    tap();
    EXPECT_EQ(calls, (Calls{"offBefore"}));
    expectShowing(*on, true, "the first tap only starts observing");
    engine().bus().trigger("allow-off");
    EXPECT_EQ(calls, (Calls{"offBefore", "off"}));
    expectShowing(*on, false, "the event turned it off");
    tap();  // no offObserveName: on at once
    expectShowing(*on, true, "turned on by a tap");
    tap();  // already observing: off at once
    expectShowing(*on, false, "the second off-tap turns at once");
    // This tap turns the switch on again, so the event that follows has something to turn off. No
    // off-tap is needed for that, since the observer stays after its first firing.
    tap();
    engine().bus().trigger("allow-off");  // each firing turns it off again
    expectShowing(*on, false, "the event turns it off whenever it fires");

    // The "off" picture goes first, because offOf finds it through the place of the "on" picture.
    offOf(*on).removeSelf();
    on->removeSelf();
    engine().bus().trigger("allow-off");
    EXPECT_EQ(engine().bus().observerCount("allow-off"), 0u) << "a removed switch stops observing";
}

TEST_F(SwitchTest, WithoutAGroupNothingIsMade) {
    // The options hold no group by default, so the caller gets a null pointer and has to check for
    // it.
    sw::SwitchOptions o;
    EXPECT_EQ(sw::createSwitch(o), nullptr);
}

}  // namespace
