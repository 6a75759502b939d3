/*
 * Shows the outcome of a failed run and leads on to a retry or back to a menu. Each entry first
 * stores the outcome and builds a fresh layer of buttons under a white cover, then fades that
 * cover once the scene is on screen. Both buttons follow the same path: claim the departure, play
 * the tap sound, show an ad, and change scene from the ad's callback. The outcome is held as raw
 * JSON, so a value that was never given stays null.
 */
#include "app/view/result.hpp"

#include "app/view/flow.hpp"
#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/component/ad.hpp"
#include "app/component/effect/munu.hpp"
#include "app/model/se.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/transition.hpp"

namespace app::view::result {
namespace {

// A missing key gives null; indexing a const object with a missing key would be an error.
nlohmann::json field(const nlohmann::json& params, const char* key) {
    auto it = params.find(key);
    return it == params.end() ? nlohmann::json() : *it;
}

std::shared_ptr<eng::Button> makeButton(eng::Group& parent, const char* off, const char* on, double x,
                                        std::function<void()> onRelease) {
    eng::ButtonOptions opts;
    opts.defaultFile = off;
    opts.overFile = on;
    opts.width = 286;
    opts.height = 77;
    opts.onRelease = [onRelease = std::move(onRelease)](const eng::ButtonEvent&) { onRelease(); };
    auto button = eng::newButton(parent, opts, x, BUTTON_Y);
    // The 286 x 77 button is shown at half size, 143 x 38.5.
    button->xScale = button->yScale = 0.5;
    return button;
}

// Goes through flow::complete, so a callback that comes after the screen was left changes nothing.
void enter(const flow::Departure& departure, const char* scene, nlohmann::json params) {
    flow::complete(departure, scene, {"fade", LEAVE_FADE_MS, std::move(params)});
}

}  // namespace

void ResultScene::create(eng::Group& view, const nlohmann::json&) {
    const auto& g = app::common::globals();
    auto bg = eng::newImage(view, BACKGROUND, g.centerX, g.centerY);
    bg->xScale = bg->yScale = 0.5;
}

void ResultScene::show(eng::Phase phase, const nlohmann::json& params) {
    // The cover exists only after the will phase has built it, hence the check.
    if (phase != eng::Phase::will) {
        if (white_) eng::current().transitions().to(white_, {{"alpha", 0}}, {.time = WHITE_FADE_MS});
        return;
    }
    // The fields are replaced as a set: a key missing beside a mode becomes null, while parameters
    // without a mode leave the whole earlier outcome in place.
    if (params.is_object() && params.contains("mode")) {
        score_ = field(params, "score");
        mode_ = field(params, "mode");
        level_ = field(params, "level");
        isHard_ = field(params, "isHard");
        percent_ = field(params, "percent");
    }
    buildButtons();
}

void ResultScene::buildButtons() {
    // The buttons and the cover are children of this layer, so removing it clears the previous
    // entry's pieces at once.
    if (uiLayer_) uiLayer_->removeSelf();
    uiLayer_ = eng::newGroup(view());
    retryBtn_ = makeButton(*uiLayer_, "images/tafu/btn/btn_tryagain_off.png", "images/tafu/btn/btn_tryagain_on.png",
                           RETRY_X, [this] { onRetry(); });
    app::component::effect::munu::run(retryBtn_, 500, 0, 1.03, 1.03);
    homeBtn_ = makeButton(*uiLayer_, "images/tafu/btn/btn_return_off.png", "images/tafu/btn/btn_return_on.png",
                          RETURN_X, [this] { onReturn(); });
    if (app::model::user::currentLevel() == 1) {
        // Nothing cleared yet: there is nowhere to return to but the same level.
        homeBtn_->alpha = 0;
        homeBtn_->setEnabled(false);
        // With the return button hidden, the retry button takes the middle.
        retryBtn_->x = app::common::globals().centerX;
    }
    const auto& g = app::common::globals();
    // Created last so that it lies over both buttons, fully opaque until the did phase fades it.
    white_ = eng::newRect(*uiLayer_, g.centerX, g.centerY, app::common::screen::coverWidth(),
                           app::common::screen::coverHeight());
    white_->setFillColor(1, 1, 1);
    white_->alpha = 1;
}

nlohmann::json ResultScene::retryParams() const {
    nlohmann::json params = nlohmann::json::object();
    if (!mode_.is_null()) params["mode"] = mode_;
    if (!level_.is_null()) params["level"] = level_;
    // Unlike mode and level, isHard is passed on in every case; null or anything but a boolean
    // becomes false.
    params["isHard"] = isHard_.is_boolean() && isHard_.get<bool>();
    return params;
}

const char* ResultScene::returnScene() const {
    // A null mode compares unequal to "level", so an unknown outcome leads to the top screen.
    return mode_ == "level" ? names::SELECT_STAGE : names::TOP;
}

void ResultScene::onRetry() {
    // The departure is claimed before the sound and the ad, so a second tap during the ad is
    // refused and cannot start another one.
    auto departure = flow::leave();
    if (!departure) return;
    app::model::se::play("tap");
    auto params = retryParams();
    // The callback captures copies and not this, so it does not depend on the scene still existing
    // when the ad ends.
    app::component::ad::show([d = *departure, params] { enter(d, names::STAGE, params); });
}

void ResultScene::onReturn() {
    auto departure = flow::leave();
    if (!departure) return;
    app::model::se::play("tap");
    nlohmann::json params = nlohmann::json::object();
    // The level select scrolls to this level on entry.
    if (!level_.is_null()) params["level"] = level_;
    const char* scene = returnScene();
    app::component::ad::show([d = *departure, scene, params] { enter(d, scene, params); });
}

std::unique_ptr<eng::Scene> create() { return std::make_unique<ResultScene>(); }

}  // namespace app::view::result
