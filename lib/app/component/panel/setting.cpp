/*
 * Builds the settings panel and slides it in and out over the root. create assembles the panel off
 * screen, registers it with the panels list and starts the slide; close, reached from the OK
 * button or from that list, plays the tap sound, slides it back and removes it. The switches read
 * their starting state from the music, sound and notification models and call those models
 * directly when flipped, so there is nothing to save on closing. The link buttons lead to mail,
 * the review page, a web view and the developer page.
 */
#include "app/component/panel/setting.hpp"

#include <functional>

#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/common/settings.hpp"
#include "app/common/webview.hpp"
#include "app/component/effect/munu.hpp"
#include "app/component/ui/switch.hpp"
#include "app/datasource/server.hpp"
#include "app/model/bgm.hpp"
#include "app/model/notify.hpp"
#include "app/model/review.hpp"
#include "app/model/se.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::setting {
namespace {

namespace bgm = app::model::bgm;
namespace se = app::model::se;
namespace notify = app::model::notify;

std::shared_ptr<eng::Image> addPicture(eng::Group& group, const std::string& path, double x, double y) {
    auto image = eng::newImage(group, path, x, y);
    image->xScale = image->yScale = 0.5;
    return image;
}

// One switch line: its height in the panel, the picture naming it, the state it starts in and what
// to call when it is turned on or off.
struct Row {
    double y;
    const char* label;
    bool on;
    std::function<void()> onFunc, offFunc;
};

// The label sits at x -40 and the switch at x 40 on the same height; only the switch is returned,
// as the label is never touched again.
std::shared_ptr<eng::Image> addRow(eng::Group& group, const Row& row) {
    addPicture(group, row.label, -40, row.y);
    app::component::ui::switch_::SwitchOptions o;
    o.group = &group;
    o.onImage = "images/tafu/panel/on.png";
    o.offImage = "images/tafu/panel/off.png";
    o.isActive = row.on;
    o.onFunc = row.onFunc;
    o.offFunc = row.offFunc;
    o.x = 40;
    o.y = row.y;
    return app::component::ui::switch_::createSwitch(o);
}

// The image argument is a stem: "btn_inquiry" becomes btn_inquiry_off.png at rest and
// btn_inquiry_on.png while pressed, so both files must exist under images/tafu/btn.
std::shared_ptr<eng::Button> addButton(eng::Group& group, const std::string& image, const std::string& label,
                                       double x, double y, std::function<void(eng::Button&)> onRelease) {
    eng::ButtonOptions o;
    o.defaultFile = "images/tafu/btn/" + image + "_off.png";
    o.overFile = "images/tafu/btn/" + image + "_on.png";
    o.width = 102;
    o.height = 31;
    o.label = label;
    o.fontSize = 9;
    o.labelDefault = o.labelOver = {0, 0, 0, 1};
    // The button reaches the callback through the event, so callers need not capture the button
    // they are still creating.
    o.onRelease = [onRelease = std::move(onRelease)](const eng::ButtonEvent& e) {
        if (e.target) onRelease(*e.target);
    };
    return eng::newButton(group, o, x, y);
}

// A short squash after the press, so the player sees the composer was asked for.
void squash(eng::Button& button) {
    // shared_from_this requires a button already owned by a shared_ptr, which holds for those made
    // by newButton.
    auto handle = app::component::effect::munu::run(button.shared_from_this(), 200, 0, 1.05, 1.05);
    if (!handle) return;
    // The effect is ended by this timer after 400 ms; the handle is copied into the callback
    // because the function has returned by then.
    eng::current().timers().performWithDelay(400, [h = *handle](const eng::TimerEvent&) {
        app::component::effect::munu::stop(h);
    });
}

}  // namespace

std::string mailLink() {
    namespace server = app::datasource::server;
    // Subject and body are escaped separately, before joining: a raw & or space inside either text
    // would break the query part of the link. The address goes in unchanged.
    return "mailto:" + app::common::settings::get().supportMail + "?subject=" + server::escape(MAIL_SUBJECT) +
           "&body=" + server::escape(MAIL_BODY);
}

std::string developerPageURL() {
    const auto& s = app::common::settings::get();
    // Every platform other than Android gets the iOS address. The result may be empty, which the
    // developer button checks before opening it.
    return eng::current().native().isAndroid() ? s.developerUrlAndroid : s.developerUrlIos;
}

void SettingPanel::buildSwitches() {
    // The three rows stand 28 units apart (-82, -54, -26). Each isEnable is read once, here, so a
    // model changed elsewhere while the panel is open does not move its switch.
    music_ = addRow(*this, {-82, "images/tafu/panel/bgm_text.png", bgm::isEnable(), bgm::enable, bgm::disable});
    effect_ = addRow(*this, {-54, "images/tafu/panel/sound_text.png", se::isEnable(), se::enable, se::disable});
    notification_ = addRow(*this, {-26, "images/tafu/panel/notification_text.png", notify::isEnable(),
                                    notify::enable, notify::disable});
}

void SettingPanel::buildLinks() {
    inquiry_ = addButton(*this, "btn_inquiry", "", -50, 12, [](eng::Button& b) {
        eng::current().native().openURL(mailLink());
        squash(b);
    });
    review_ = addButton(*this, "btn_review", "", 50, 12, [](eng::Button&) { app::model::review::showReviewPage(); });
    // The two lower buttons carry their labels in the art, in the same lettering as the two above, and
    // sit one row below them.
    promotion_ = addButton(*this, "btn_promotion", "", -50, 48, [](eng::Button&) {
        // Asks first whether a web view may open now; if not, the tap has no effect.
        if (app::common::panels::mayOpen("webview")) app::common::webview::show(app::common::settings::get().promotionUrl);
    });
    developer_ = addButton(*this, "btn_developer", "", 50, 48, [](eng::Button&) {
        const std::string url = developerPageURL();
        if (!url.empty()) eng::current().native().openURL(url);
    });
}

void SettingPanel::build() {
    auto blocker = eng::newRect(*this, 0, 0, app::common::screen::blockerWidth(),
                                app::common::screen::blockerHeight());
    blocker->setFillColor(0, 0, 0);
    // Fully transparent, so the stage is not dimmed; the hit-testable flag keeps the invisible
    // rectangle a target for touches.
    blocker->alpha = 0;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const eng::TouchEvent&) { return true; });
    blocker->addTapListener([](const eng::TapEvent&) { return true; });
    addPicture(*this, "images/tafu/panel/body-large.png", 0, 0);
    addPicture(*this, "images/tafu/panel/setting_text.png", 0, -110);
    buildSwitches();
    buildLinks();

    eng::ButtonOptions o;
    o.defaultFile = "images/tafu/btn/btn_ok.png";
    o.overFile = "images/tafu/btn/btn_ok_on.png";
    o.width = 90;
    o.height = 37;
    // The panel owns ok_, so a strong pointer in its handler would keep the panel alive after
    // removal.
    std::weak_ptr<SettingPanel> self = std::static_pointer_cast<SettingPanel>(shared_from_this());
    o.onRelease = [self](const eng::ButtonEvent&) {
        if (auto panel = self.lock()) panel->close();
    };
    ok_ = eng::newButton(*this, o, 0, 124);
}

void SettingPanel::close() {
    if (closing_ || isRemoved()) return;
    // Set before the slide begins, so a second call during it neither repeats the sound nor starts
    // another transition.
    closing_ = true;
    se::play("tap");
    eng::TransitionOptions away;
    away.time = SLIDE_MS;
    away.easing = eng::easing::inBack;
    // Removal waits for the end of the slide; until then the panel is still in the root and its
    // blocker goes on taking touches.
    away.onComplete = [](eng::DisplayObject& target) { target.removeSelf(); };
    eng::current().transitions().to(shared_from_this(), {{"y", OFF_SCREEN_Y}}, away);
}

std::shared_ptr<SettingPanel> create() {
    auto panel = std::make_shared<SettingPanel>();
    panel->name = "setting-panel";
    panel->build();
    panel->x = app::common::globals().centerX;
    // Placed off screen before insertion, so the panel never shows at its resting place before the
    // slide brings it there.
    panel->y = OFF_SCREEN_Y;
    panel->xScale = panel->yScale = PANEL_SCALE;
    eng::current().root().insert(panel);
    std::weak_ptr<SettingPanel> weak = panel;
    app::common::panels::opened(panel, "setting", [weak] {
        if (auto p = weak.lock()) p->close();
    });
    eng::TransitionOptions in;
    in.time = SLIDE_MS;
    in.easing = eng::easing::outBack;
    eng::current().transitions().to(panel, {{"y", RESTING_Y}}, in);
    return panel;
}

}  // namespace app::component::panel::setting
