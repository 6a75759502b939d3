#pragma once
// Hands the share picture and the game's store link to the platform's share facility. On the
// desktop the picture is saved where the player keeps pictures and an alert says where.
#include <filesystem>
#include <functional>
#include <string>

namespace app::component::sharesheet {

inline constexpr const char* PICTURE_NAME = "share-mipotafu.jpg";
inline constexpr const char* ERROR_TITLE = "エラー";
inline constexpr const char* ERROR_MESSAGE = "送信に失敗しました。";
inline constexpr const char* SAVED_TITLE = "画像を保存しました";

/// What a share button may carry; the share panel's button sets none of it.
struct ShareRequest {
    std::string text;      ///< message to post; empty by default
    std::string postUrl;   ///< empty: the game's store page for the platform
    std::string filename;  ///< in the temporary directory; empty: "share-mipotafu.jpg"
    std::function<void()> callback;  ///< runs once the share went out
};

/// The picture file a request shares.
std::filesystem::path picturePath(const std::string& filename = {});

/// Shares the picture with the request's text and link (Android: the Google Play page, elsewhere
/// the App Store page). On the desktop an alert then names the file the picture was saved as. A
/// missing picture or a failed share shows the alert "エラー" / "送信に失敗しました。" and
/// runs no callback.
void onShareButtonReleased(const ShareRequest& request = {});

}  // namespace app::component::sharesheet
