// The collection panel: what a fresh player sees, buying with exactly enough and too few shells,
// cancelling, choosing an owned character, and panels opened and closed again.
#include "../top/screens_fixture.hpp"
#include "../storage/commit_counter.hpp"

#include "app/component/panel/collection.hpp"
#include "app/component/ui/collectionbtn.hpp"
#include "app/events.hpp"
#include "app/model/character.hpp"
#include "app/model/user.hpp"
#include "eng/bus.hpp"

namespace {

namespace collection = app::component::panel::collection;
namespace user = app::model::user;

class CollectionTest : public screentest::ScreenTest {
protected:
    std::shared_ptr<collection::Panel> open() {
        auto panel = collection::create();
        // Lets the slide finish, since the tests tap cells at their final places.
        engine().runFor(700);  // slid in
        return panel;
    }
    // Character ids start at 1 and cells at 0; at() throws for an id that has no cell.
    static const collection::Cell& cell(const collection::Panel& p, int id) { return p.cells().at(id - 1); }
    // Both pictures must agree: the lit box fully shown and the plain one fully hidden. A
    // half-made change therefore counts as not highlighted.
    static bool highlighted(const collection::Panel& p, int id) {
        return cell(p, id).boxOn->alpha == 1 && cell(p, id).box->alpha == 0;
    }
    void tapCell(const collection::Panel& p, int id) {
        tapOn(*cell(p, id).box);
        engine().runFrames(1);
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> t;
        for (auto& a : alerts()) t.push_back(a.title);
        return t;
    }
    // Buttons are numbered from 1, in the order the alert lists them. A failing ASSERT here leaves
    // only this helper, and the calling test goes on.
    void answer(int button) {
        ASSERT_TRUE(engine().native().pressAlertButton(button));
        engine().runFrames(1);
    }
};

TEST_F(CollectionTest, FreshPlayerSeesTheFreeCharacterChosenAndThePrices) {
    // Something that would react behind the panel.
    int behind = 0;
    // Made before the panel, so it lies beneath it, and it covers the whole 320 by 480 screen.
    auto floor = eng::newRect(engine().root(), 160, 240, 320, 480);
    floor->addTapListener([&](const eng::TapEvent&) { return ++behind, true; });

    auto panel = open();
    EXPECT_NEAR(panel->y, 240, 1e-9);
    EXPECT_EQ(panel->shellText().text(), "0");
    EXPECT_TRUE(highlighted(*panel, 1));
    // The free character's cell has no price object at all, unlike a bought one, whose price is
    // only hidden.
    EXPECT_EQ(cell(*panel, 1).price, nullptr);
    const char* prices[] = {"30", "100", "300"};
    for (int id = 2; id <= 4; ++id) {
        EXPECT_FALSE(highlighted(*panel, id)) << id;
        ASSERT_NE(cell(*panel, id).price, nullptr) << id;
        // The list starts with character 2, hence the shift by two.
        EXPECT_EQ(cell(*panel, id).price->text(), prices[id - 2]);
    }
    tap(5, 5);
    tap(160, 470);
    EXPECT_EQ(behind, 0) << "the panel swallows taps on the whole screen";
}

TEST_F(CollectionTest, PurchaseFlows) {
    struct Case {
        const char* name;
        int id;
        long long shells;
        int answer;  // 1 unlocks, 2 cancels, 0: no question is asked
        std::vector<std::string> alertsAfter;
        bool owned;
        long long shellsAfter;
        int current;
    };
    const Case cases[] = {
        {"exactly enough", 2, 30, 1, {"アンロックしました！"}, true, 0, 2},
        {"one too few", 2, 29, 0, {"貝が足りません"}, false, 29, 1},
        {"plenty, the dearest", 4, 350, 1, {"アンロックしました！"}, true, 50, 4},
        {"cancelled", 3, 100, 2, {}, false, 100, 1},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh player: shells, owned characters and the choice from the case
        // before would spoil the expected values.
        start();
        SCOPED_TRACE(c.name);
        user::point(c.shells);
        auto panel = open();
        tapCell(*panel, c.id);
        const auto* who = app::model::character::find(c.id);
        if (c.answer) {
            ASSERT_EQ(alertTitles(), std::vector<std::string>{"アンロックできます"});
            EXPECT_EQ(alerts()[0].message, std::string("貝を使って") + who->name + "をアンロックしますか？");
            EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"アンロックする", "キャンセル"}));
            answer(c.answer);
        }
        // Only alerts still open are listed, so the answered question is gone. A purchase leaves
        // its confirmation, a cancelled one nothing.
        EXPECT_EQ(alertTitles(), c.alertsAfter);
        if (c.answer == 0) {
            EXPECT_EQ(alerts()[0].message, std::string("貝を集めると") + who->name + "がアンロックできます。");
        }
        EXPECT_EQ(user::hasChar(c.id), c.owned);
        EXPECT_EQ(user::point(), c.shellsAfter);
        EXPECT_EQ(user::currentChar(), c.current);
        // The text must follow a purchase at once: 350 shells less the price of 300 show as 50.
        EXPECT_EQ(panel->shellText().text(), std::to_string(c.owned ? c.shellsAfter : c.shells));
        EXPECT_EQ(highlighted(*panel, c.id), c.owned);
        // Buying also chooses the character, so the highlight leaves the first cell exactly when
        // the purchase went through.
        EXPECT_EQ(highlighted(*panel, 1), !c.owned);
        EXPECT_EQ(cell(*panel, c.id).price->isVisible, !c.owned);
        const auto& events = engine().native().analyticsEvents();
        // The label carries the character's id, so an unlock logged for another character would
        // not pass.
        const bool logged = std::any_of(events.begin(), events.end(), [&](const eng::AnalyticsEvent& e) {
            return e.action == "char:unlock" && e.label == std::to_string(c.id);
        });
        EXPECT_EQ(logged, c.owned);
    }
}

TEST_F(CollectionTest, TwoPurchaseQuestionsAnsweredYesSpendOnce) {
    user::point(40);
    auto panel = open();
    tapCell(*panel, 2);
    tapCell(*panel, 2);  // a second tap before the first question is answered
    answer(1);
    // Answers the second question after the first has bought the character. It must change
    // nothing: 40 - 30 = 10 shells stay.
    answer(1);
    EXPECT_EQ(user::point(), 10);
    EXPECT_TRUE(user::hasChar(2));
}

TEST_F(CollectionTest, APurchaseIsOneCommit) {
    user::point(40);
    auto panel = open();
    tapCell(*panel, 2);
    // Created after the tap, so it counts only the commits made by the answer.
    CommitCounter counter;
    answer(1);
    EXPECT_EQ(counter.commits(), 1) << "a kill between the hero and its price gives the hero for free";
    EXPECT_EQ(user::point(), 10);
    EXPECT_TRUE(user::hasChar(2));
}

TEST_F(CollectionTest, ChoosingOwnedCharactersNeedsNoQuestion) {
    // The second argument grants the character directly, without spending shells.
    user::hasChar(3, 1);
    auto holder = eng::newGroup(engine().root());
    // Two buttons, because a choice has to reach every button on show and not just the latest.
    auto buttonA = app::component::ui::collectionbtn::create(*holder);
    auto buttonB = app::component::ui::collectionbtn::create(*holder);
    auto panel = open();
    EXPECT_EQ(cell(*panel, 3).price, nullptr) << "an owned character shows no price";

    int announced = 0;
    engine().bus().observe(app::events::OBSERVE_PURCHASE, [&](const eng::Bus::Args&) { ++announced; });
    tapCell(*panel, 1);  // already the chosen one
    // Choosing the character already in use changes nothing, so it is not announced.
    EXPECT_EQ(announced, 0);

    tapCell(*panel, 3);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(user::currentChar(), 3);
    EXPECT_TRUE(highlighted(*panel, 3));
    EXPECT_FALSE(highlighted(*panel, 1));
    // A button holds one face for each character in id order and shows a single one through alpha;
    // index 2 is character 3.
    for (auto* b : {buttonA.get(), buttonB.get()})
        for (int i = 0; i < 4; ++i) EXPECT_EQ(b->child(i)->alpha, i == 2 ? 1 : 0) << "face " << i + 1;

    tapCell(*panel, 1);
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(user::currentChar(), 1);
    EXPECT_EQ(buttonA->child(0)->alpha, 1);
}

TEST_F(CollectionTest, ClosedPanelsLeaveNothingBehind) {
    // Taken before any panel opens, so that the count further down can be compared with it.
    const size_t observersBefore = engine().bus().observerCount(app::events::OBSERVE_PURCHASE);
    for (int i = 0; i < 3; ++i) {
        auto panel = open();
        tapOn(panel->okButton());
        // The second tap comes while the panel is already sliding out and must not start another
        // close.
        tapOn(panel->okButton());  // one slide out, however often it is tapped
        engine().runFor(700);
        EXPECT_TRUE(panel->isRemoved());
    }
    auto panel = open();
    // Just the open panel is added to the count: the three closed ones have taken their observers
    // with them.
    EXPECT_EQ(engine().bus().observerCount(app::events::OBSERVE_PURCHASE), observersBefore + 1);
    // Granted while the panel is open, so the tap has to look up ownership at that moment and not
    // rely on what held when the cells were built.
    user::hasChar(2, 1);
    tapCell(*panel, 2);
    EXPECT_TRUE(highlighted(*panel, 2));
    EXPECT_EQ(user::currentChar(), 2);
}

TEST_F(CollectionTest, CollectionButtonOpensThePanel) {
    // Chosen before the button is made, which must then start with the matching face.
    user::currentChar(4);
    auto holder = eng::newGroup(engine().root());
    holder->x = 160;
    holder->y = 240;
    auto button = app::component::ui::collectionbtn::create(*holder);
    EXPECT_EQ(button->child(0)->alpha, 0);
    EXPECT_EQ(button->child(3)->alpha, 1);
    tap(160, 240);  // on the showing face: the transparent first face takes the tap
    engine().runFor(700);
    auto& kids = engine().root().children();
    // A new panel is added last, on top of the other children of the root. The cast gives null if
    // something else is there, and the ASSERT then ends the test before the panel is used.
    auto* panel = dynamic_cast<collection::Panel*>(kids.back().get());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(highlighted(*panel, 4));
}

}  // namespace
