/*
 * Asks the player for a store review through a native alert and remembers the answer as a timed
 * flag. showAlert passes answer to the alert as its callback, and answer turns the pressed button
 * into a log entry, a quiet period or the store page. The flag under REVIEW_REWARD links one
 * prompt to the next: answer sets it and showAlert tests it.
 */
#include "app/model/review.hpp"

#include "app/common/settings.hpp"
#include "app/model/activator.hpp"
#include "app/model/logger.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/timer.hpp"

namespace app::model::review {
namespace {

// The values follow the order of the labels in showAlert, counted from 1, so moving a label means
// changing its value here too.
enum Button { WRITE = 1, NEVER = 2, LATER = 3 };

void thankLater() {
    eng::current().timers().performWithDelay(THANKS_DELAY_MS, [](const eng::TimerEvent&) {
        eng::current().native().showAlert("ありがとうございます！",
                                          "これからも『みぽみぽたふたふ』を楽しんでくださいね！", {"OK"}, nullptr);
    });
}

void answer(int button) {
    switch (button) {
        case WRITE:
            logger::log("review:accept", "1");
            thankLater();
            activator::set(REVIEW_REWARD, THANKS_QUIET_SECONDS);
            showReviewPage();
            break;
        case NEVER:
            activator::set(REVIEW_REWARD, NEVER_QUIET_SECONDS);
            logger::log("review:deny", "1");
            break;
        case LATER: logger::log("review:later", "1"); break;
        // Other values set no flag, so the prompt can come back at the next call.
        default: break;
    }
}

}  // namespace

void showAlert() {
    if (activator::isActive(REVIEW_REWARD)) return;
    eng::current().native().showAlert(
        "アプリのレビューをお願いします!",
        "『みぽみぽたふたふ』で遊んでくれて、ありがとうございます！"
        "これからのアップデートのために、レビューや応援のメッセージをいただけるとうれしいです。",
        {"レビューを書く", "今後表示しない", "あとで書く"}, answer);
}

std::string reviewPageURL() {
    const auto& s = app::common::settings::get();
    return eng::current().native().isAndroid() ? s.reviewUrlAndroid : s.reviewUrlIos;
}

void showReviewPage() {
    std::string url = reviewPageURL();
    if (url.empty()) {
        eng::logLine("review", "no review page in the settings");
        return;
    }
    eng::current().native().openURL(url);
}

}  // namespace app::model::review
