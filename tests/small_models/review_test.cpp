// The review prompt: its three answers, the thank-you 3 s after "write", and the quiet periods.
#include "app/common/settings.hpp"
#include "app/model/kvstrage.hpp"
#include "app/model/review.hpp"
#include "models_fixture.hpp"

namespace review = app::model::review;
namespace kv = app::model::kvstrage;

namespace {

// Button numbers start at 1 and follow the order of the labels that the prompt test expects.
constexpr int WRITE = 1, NEVER = 2, LATER = 3;

const std::string kIosPage = "https://apps.example/ios/review";
const std::string kAndroidPage = "https://apps.example/android/review";

class Review : public ModelsTest {
protected:
    void SetUp() override {
        ModelsTest::SetUp();
        // Applied after the base SetUp and reset before the base TearDown, so the page settings
        // live inside the engine's lifetime.
        app::common::settings::apply({{"reviewUrlIos", kIosPage}, {"reviewUrlAndroid", kAndroidPage}});
    }
    void TearDown() override {
        app::common::settings::reset();
        ModelsTest::TearDown();
    }
    bool promptIsOpen() {
        // Looks for the prompt by its title, so an open thank-you alert does not count as the
        // prompt.
        for (const auto& a : native().openAlerts())
            if (a.title == "アプリのレビューをお願いします!") return true;
        return false;
    }
    // Shows the prompt and answers it.
    void answer(int button) {
        review::showAlert();
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with its own checks.
        ASSERT_TRUE(promptIsOpen());
        ASSERT_TRUE(native().pressAlertButton(button));
    }
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        // Joins action and label, so one comparison covers the number, order and content of the
        // events.
        for (const auto& e : native().analyticsEvents()) out.push_back(e.action + "=" + e.label);
        return out;
    }
};

}  // namespace

TEST_F(Review, PromptAsksWithThreeButtons) {
    review::showAlert();
    auto alerts = native().openAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "アプリのレビューをお願いします!");
    EXPECT_NE(alerts[0].message.find("『みぽみぽたふたふ』"), std::string::npos);
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"レビューを書く", "今後表示しない", "あとで書く"}));
}

TEST_F(Review, WriteOpensThePageThanksLaterAndKeepsQuietFor30Days) {
    answer(WRITE);
    EXPECT_EQ(actions(), (std::vector<std::string>{"review:accept=1"}));
    // No platform has been set, so this also shows that the headless engine starts out with the
    // iOS page.
    EXPECT_EQ(native().openedURLs(), (std::vector<std::string>{kIosPage}));
    // 2592000 is 30 * 86400 seconds, stored as the moment the quiet period ends.
    EXPECT_EQ(kv::get("review-reward"), std::to_string(now() + 2592000));

    EXPECT_TRUE(native().openAlerts().empty());
    // 2900 ms and then 200 ms more put the checks on both sides of the 3000 ms delay. Running the
    // engine does not move the test clock, which only at() changes.
    engine->runFor(2900);
    EXPECT_TRUE(native().openAlerts().empty());
    engine->runFor(200);
    auto alerts = native().openAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "ありがとうございます！");
    EXPECT_NE(alerts[0].message.find("みぽみぽたふたふ"), std::string::npos);
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"OK"}));
    native().pressAlertButton(1);

    // Moves to the last quiet second; one second more reaches the stored moment, when the prompt
    // may open again.
    at(now() + 2592000 - 1);
    review::showAlert();
    EXPECT_FALSE(promptIsOpen());
    at(now() + 1);
    review::showAlert();
    EXPECT_TRUE(promptIsOpen());
}

TEST_F(Review, NeverKeepsQuietFor1000Days) {
    answer(NEVER);
    EXPECT_EQ(actions(), (std::vector<std::string>{"review:deny=1"}));
    EXPECT_TRUE(native().openedURLs().empty());
    // 86400000 seconds is 1000 * 86400. Again the last quiet second is tried first, then the one
    // after it.
    at(now() + 86400000 - 1);
    review::showAlert();
    EXPECT_FALSE(promptIsOpen());
    at(now() + 1);
    review::showAlert();
    EXPECT_TRUE(promptIsOpen());
}

TEST_F(Review, LaterAsksAgainNextTime) {
    answer(LATER);
    EXPECT_EQ(actions(), (std::vector<std::string>{"review:later=1"}));
    // With no end moment stored there is no quiet period, so the prompt opens again although the
    // clock has not moved.
    EXPECT_FALSE(kv::get("review-reward"));
    engine->runFor(4000);
    EXPECT_TRUE(native().openAlerts().empty());  // no thank-you
    review::showAlert();
    EXPECT_TRUE(promptIsOpen());
}

TEST_F(Review, ReviewPageFollowsThePlatform) {
    // The platform is switched between two calls on the same engine, so it has to be read at each
    // call and not remembered.
    native().setPlatform("android");
    review::showReviewPage();
    native().setPlatform("ios");
    review::showReviewPage();
    EXPECT_EQ(native().openedURLs(), (std::vector<std::string>{kAndroidPage, kIosPage}));
}
