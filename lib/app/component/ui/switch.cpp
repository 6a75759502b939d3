#include "app/component/ui/switch.hpp"

#include "app/component/effect/munu.hpp"
#include "app/component/effect/swing.hpp"
#include "app/model/se.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/timer.hpp"

namespace app::component::ui::switch_ {

namespace {
constexpr const char* stateField = "isSwitchOn";

struct Switch {
    SwitchOptions options;
    std::weak_ptr<eng::Image> on, off;
    bool observingOn = false, observingOff = false;
};
using SwitchPtr = std::shared_ptr<Switch>;

// A short squash of the picture that has just appeared.
void squash(const std::shared_ptr<eng::Image>& image) {
    auto handle = effect::munu::run(image, 200, 0, 1.03, 1.03);
    if (!handle) return;
    eng::current().timers().performWithDelay(200, [h = *handle](const eng::TimerEvent&) { effect::munu::stop(h); });
}

void turn(const SwitchPtr& s, bool on) {
    auto onImage = s->on.lock(), offImage = s->off.lock();
    if (!onImage || !offImage || onImage->isRemoved()) return;
    onImage->alpha = on ? 1 : 0;
    offImage->alpha = on ? 0 : 1;
    squash(on ? onImage : offImage);
    onImage->fields[stateField] = on ? 1 : 0;
    const auto& fn = on ? s->options.onFunc : s->options.offFunc;
    if (fn) fn();
}

// Observes the event until the switch is removed; each firing turns the switch.
void observe(const SwitchPtr& s, const std::string& name, bool on) {
    auto& bus = eng::current().bus();
    auto handle = std::make_shared<eng::Bus::Handle>(0);
    *handle = bus.observe(name, [s, on, handle](const eng::Bus::Args&) {
        auto image = s->on.lock();
        if (!image || image->isRemoved()) {
            eng::current().bus().stopObserving(*handle);
            return;
        }
        turn(s, on);
    });
}

void onTap(const SwitchPtr& s) {
    auto image = s->on.lock();
    if (!image) return;
    const SwitchOptions& o = s->options;
    if (isOn(*image)) {
        if (o.offBeforeFunc) o.offBeforeFunc();
        if (!o.onObserveName.empty() && !s->observingOn) {
            s->observingOn = true;
            observe(s, o.onObserveName, false);
        } else {
            turn(s, false);
        }
    } else {
        if (o.onBeforeFunc) o.onBeforeFunc();
        if (!o.offObserveName.empty() && !s->observingOff) {
            s->observingOff = true;
            observe(s, o.offObserveName, true);
        } else {
            turn(s, true);
        }
    }
    app::model::se::play("poko");
}

std::shared_ptr<eng::Image> picture(eng::Group& group, const std::string& path, const SwitchOptions& o) {
    auto image = eng::newImage(group, path, o.x, o.y);
    image->xScale = image->yScale = 0.5;
    if (o.isSwing) effect::swing::run(image, 2000, 0, 6);
    return image;
}
}  // namespace

bool isOn(const eng::DisplayObject& onImage) { return onImage.field(stateField) != 0; }

std::shared_ptr<eng::Image> createSwitch(const SwitchOptions& options) {
    if (!options.group) {
        eng::logLine("switch", "createSwitch needs a group");
        return nullptr;
    }
    auto s = std::make_shared<Switch>();
    s->options = options;
    auto onImage = picture(*options.group, options.onImage, options);
    auto offImage = picture(*options.group, options.offImage, options);
    s->on = onImage;
    s->off = offImage;
    onImage->alpha = options.isActive ? 1 : 0;
    offImage->alpha = options.isActive ? 0 : 1;
    onImage->fields[stateField] = options.isActive ? 1 : 0;
    onImage->isHitTestable = true;
    onImage->addTapListener([s](const eng::TapEvent&) {
        onTap(s);
        return true;
    });
    return onImage;
}

}  // namespace app::component::ui::switch_
