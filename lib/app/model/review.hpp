#pragma once
// The prompt that asks the player for a store review, with a quiet period after an answer.
#include <string>

namespace app::model::review {

inline constexpr const char* REVIEW_REWARD = "review-reward";
inline constexpr long long THANKS_QUIET_SECONDS = 2592000;    ///< 30 days after writing a review
inline constexpr long long NEVER_QUIET_SECONDS = 86400000;    ///< 1000 days after "do not show"
inline constexpr double THANKS_DELAY_MS = 3000;

/// Asks for a review unless the "review-reward" flag is active. "レビューを書く" logs
/// review:accept, opens the review page, keeps quiet for 30 days and thanks the player 3 s later;
/// "今後表示しない" keeps quiet for 1000 days; "あとで書く" stores nothing (asked again next time).
void showAlert();
/// Opens the game's review page in the store: the Android store's on Android, else Apple's.
void showReviewPage();
/// The review page used on this platform (from the settings).
std::string reviewPageURL();

}  // namespace app::model::review
