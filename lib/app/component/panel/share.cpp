#include "app/component/panel/share.hpp"

#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/play_mode.hpp"
#include "app/common/roundednumber.hpp"
#include "app/common/screen.hpp"
#include "app/component/effect/munu.hpp"
#include "app/component/sharesheet.hpp"
#include "app/model/se.hpp"
#include "eng/assets.hpp"
#include "eng/engine.hpp"
#include "eng/scene.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::share {
namespace {

namespace rn = app::common::roundednumber;

constexpr const char* PICTURE = "images/tafu/panel/img_share.png";
constexpr const char* PICTURE_MASK = "images/mask/mask-640x640.png";
constexpr const char* BODY = "images/tafu/panel/body-large.png";
constexpr double PREPARE_TICK_MS = 250;
constexpr int PICTURE_QUALITY = 90;  // JPEG
// After a share panel closes its pictures stay two seconds undrawn before they go: the picture
// is made again only once they have, not beside them.
constexpr int REMAKE_AFTER_SHARE_TICKS = 10;

std::shared_ptr<eng::Image> image(eng::Group& parent, const std::string& path, double x, double y, double scale) {
    auto img = eng::newImage(parent, path, x, y);
    img->xScale = img->yScale = scale;
    return img;
}

std::string valueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return std::to_string(static_cast<long long>(value.get<double>()));
    return {};
}

void addModeLabels(eng::Group& picture, const nlohmann::json& record) {
    const auto modeField = record.find("mode");
    const std::string mode =
        (modeField != record.end() && modeField->is_string()) ? modeField->get<std::string>() : "level";
    if (isMode(mode, PlayMode::level)) {
        const auto level = record.contains("level") && record["level"].is_number() ? record["level"].get<long long>() : 0;
        auto digits = rn::createLeft(picture, level, rn::Colour::blue);
        digits->x = 10;
        digits->y = -124;
        digits->xScale *= 0.9;
        digits->yScale *= 0.9;
        image(picture, "images/tafu/panel/text_level_2.png", -58, -122, 0.4);
        image(picture, "images/tafu/panel/text_complete_ 3.png", 0, -62, 0.4);
        return;
    }
    // The time or score itself goes in the picture's empty sky box, under or over the label.
    const auto text = valueText(record.contains("score") ? record["score"] : nlohmann::json());
    if (isMode(mode, PlayMode::timeattack)) {
        image(picture, "images/tafu/panel/text_time.png", 0, -122, 0.5);
    } else {
        image(picture, "images/tafu/panel/text_score.png", 0, 42, 0.5);
    }
    if (!text.empty()) {
        auto digits = rn::create(picture, text, rn::Colour::blue);
        digits->y = -62;
    }
}

std::shared_ptr<eng::Button> button(eng::Group& parent, const char* normal, const char* pressed, double x,
                                    std::function<void()> onRelease) {
    eng::ButtonOptions opts;
    opts.defaultFile = normal;
    opts.overFile = pressed;
    opts.width = 143;
    opts.height = 39;
    opts.onRelease = [onRelease = std::move(onRelease)](const eng::ButtonEvent&) { onRelease(); };
    auto b = eng::newButton(parent, opts, x, 124);
    b->xScale = b->yScale = 0.7;
    return b;
}

}  // namespace

std::shared_ptr<eng::Group> composePicture(const nlohmann::json& record) {
    auto picture = std::make_shared<eng::Group>();
    image(*picture, PICTURE, 0, 0, 0.5);
    if (auto mask = eng::loadMask(PICTURE_MASK)) {
        // The mask is drawn for the picture's pixels; the picture is shown at half size.
        mask->maskScaleX = mask->maskScaleY = 0.5;
        picture->setMask(mask);
    }
    addModeLabels(*picture, record);
    return picture;
}

// The mask is a 640 x 640 PNG, and the picture's composite a fresh texture of the save's size
// (1080 pixels square on a 1080-wide phone) that the driver takes milliseconds to make: made
// while the panel that saves it is still a tap away, the save only reads it back.
std::function<void()> prepare(const nlohmann::json& record, eng::DisplayObject& owner) {
    auto& engine = eng::current();
    auto& assets = engine.assets();
    assets.decodeMaskAhead(PICTURE_MASK);
    for (const char* path : {PICTURE, BODY}) assets.decodeAhead(path);
    // Composed in one tick, its composite's target made in the next and the composite in the one
    // after; later ticks keep it (an undrawn composite is dropped after two seconds), and make it
    // again a while after a share panel took it. Once the screen is changing, what it made goes.
    auto picture = std::make_shared<std::shared_ptr<eng::Group>>();
    auto ticksSinceShare = std::make_shared<int>(REMAKE_AFTER_SHARE_TICKS);
    auto forget = [picture] {
        if (*picture) eng::current().native().forgetSaveGroup(**picture);
        picture->reset();
    };
    const eng::TimerId ticks = engine.timers().performWithDelay(
        PREPARE_TICK_MS,
        [record, picture, forget, ticksSinceShare](const eng::TimerEvent&) {
            if (app::common::panels::count("share") > 0) {
                *ticksSinceShare = 0;  // it has saved its own
                return;
            }
            if (eng::current().scenes().isChanging()) return forget();
            if (*ticksSinceShare < REMAKE_AFTER_SHARE_TICKS) {
                ++*ticksSinceShare;
                return;
            }
            if (!*picture) {
                *picture = composePicture(record);
                return;
            }
            eng::current().native().prepareSaveGroup(**picture, PICTURE_QUALITY);
        },
        0, owner.shared_from_this());
    return [ticks, forget] {
        eng::current().timers().cancel(ticks);
        forget();
    };
}

void SharePanel::open(const nlohmann::json& record) {
    const auto& g = app::common::globals();
    x = g.centerX;
    y = g.centerY - 20;
    auto blocker = eng::newRect(*this, 0, 0, app::common::screen::blockerWidth(),
                                app::common::screen::blockerHeight());
    blocker->setFillColor(0, 0, 0);
    blocker->alpha = 0.1;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const eng::TouchEvent&) { return true; });
    blocker->addTapListener([](const eng::TapEvent&) { return true; });

    image(*this, BODY, 0, 0, 0.5);
    eng::TextStyle style;
    style.font = "cinecaption";
    style.size = 14;
    style.color = {0, 0, 0, 1};
    style.width = 200;
    style.align = eng::TextAlign::center;
    auto message = eng::newText(*this, MESSAGE, 0, -120, style);
    message->anchorY = 0;  // the top of its 200 x 80 box, centred at (0, -80)

    close_ = button(*this, "images/tafu/btn/btn_close.png", "images/tafu/btn/btn_close_on.png", -54, [this] { cancel(); });
    share_ = button(*this, "images/tafu/btn/btn_close_off.png", "images/tafu/btn/btn_close_off.png", 54, [this] {
        if (closing_) return;
        app::model::se::play("tap");
        closeThen([] { app::component::sharesheet::onShareButtonReleased(); });
    });
    app::component::effect::munu::run(share_, 1000, 0, 1.02, 1.02);

    preview_ = composePicture(record);
    // In a window the file is written over the next frames; sharing waits for it.
    std::weak_ptr<SharePanel> weak = std::static_pointer_cast<SharePanel>(shared_from_this());
    saved_ = true;
    const bool drawn = eng::current().native().saveGroup(*preview_, app::component::sharesheet::picturePath(), PICTURE_QUALITY,
                                                         [weak](bool written) {
                                                             if (auto panel = weak.lock()) panel->saved_ = written;
                                                         });
    if (!drawn) saved_ = false;
    preview_->xScale = preview_->yScale = 0.5;
    insert(preview_);

    alpha = 0;
    eng::current().transitions().to(shared_from_this(), {{"alpha", 1}}, {.time = FADE_MS});
    xScale = yScale = 1.2;
}

void SharePanel::cancel() {
    if (closing_) return;
    app::model::se::play("cancel");
    closeThen(nullptr);
}

void SharePanel::closeThen(std::function<void()> then) {
    closing_ = true;
    eng::TransitionOptions fade;
    fade.time = FADE_MS;
    fade.onComplete = [this, then = std::move(then)](eng::DisplayObject&) {
        auto keep = shared_from_this();
        removeSelf();
        if (then) then();
    };
    eng::current().transitions().to(shared_from_this(), {{"alpha", 0}}, fade);
}

std::shared_ptr<SharePanel> create(const nlohmann::json& record) {
    auto panel = std::shared_ptr<SharePanel>(new SharePanel());
    eng::current().root().insert(panel);
    panel->open(record);
    std::weak_ptr<SharePanel> weak = panel;
    app::common::panels::opened(panel, "share", [weak] {
        if (auto p = weak.lock()) p->cancel();
    });
    return panel;
}

}  // namespace app::component::panel::share
