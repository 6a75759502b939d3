/*
 * Finishes the pending screen capture into a file, then passes that file with a text and a link to
 * the native share call. Either step can fail, and both failures end in the same alert, with the
 * reason going to the log alone. The caller's callback is reached only when both have succeeded.
 */
#include "app/component/sharesheet.hpp"

#include "app/common/settings.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"

namespace app::component::sharesheet {
namespace {

void showError(const std::string& why) {
    eng::logLine("sharesheet", why);
    eng::current().native().showAlert(ERROR_TITLE, ERROR_MESSAGE, {"OK"}, nullptr);
}

std::string storeLink(const eng::Native& native) {
    const auto& s = app::common::settings::get();
    return native.isAndroid() ? s.storeUrlAndroid : s.storeUrlIos;
}

}  // namespace

std::filesystem::path picturePath(const std::string& filename) {
    return eng::current().config().dataDir / "tmp" / (filename.empty() ? PICTURE_NAME : filename);
}

void onShareButtonReleased(const ShareRequest& request) {
    auto& native = eng::current().native();
    const auto picture = picturePath(request.filename);
    // The capture has to be finished before sharing, since the payload names the picture by its
    // path.
    if (!native.finishCapture(picture)) return showError("nothing to share: " + picture.string() + " is missing");

    eng::SharePayload payload;
    payload.text = request.text;
    payload.url = request.postUrl.empty() ? storeLink(native) : request.postUrl;
    payload.imagePath = picture;
    const auto result = native.share(payload);
    if (!result.ok) return showError("share failed: " + result.error);

    // Reached only after a successful share; phones skip this alert.
    if (!native.isAndroid() && !native.isIOS())
        native.showAlert(SAVED_TITLE, "シェア用の画像を保存しました。\n" + result.savedPath.string(), {"OK"}, nullptr);
    if (request.callback) request.callback();
}

}  // namespace app::component::sharesheet
