/*
 * Builds the top screen's lasting pieces once and afterwards moves them only vertically, between a
 * resting and an off-screen set of positions. Bus events choose the set, and one function animates
 * all pieces to it. Entering the screen makes a new dial and then triggers the same home event
 * that other code can send, so both take one path. The observers hold a bare pointer to the scene
 * and therefore have to be stopped when it is destroyed.
 */
#include "app/view/top.hpp"

#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/component/panel/setting.hpp"
#include "app/component/ui/collectionbtn.hpp"
#include "app/events.hpp"
#include "app/model/se.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/transition.hpp"

namespace app::view::top {

namespace rotationbtn = app::component::ui::rotationbtn;
using app::common::screen::getHeightDiffHalf;

// The settings button sits at 440 (10 below the dial's text) so the longest unlock text clears it.
Positions homePositions(double h) { return {75 - 0.5 * h, 190, 290, 440 + 0.5 * h, 470 + h}; }

// Every piece ends 160 beyond the visible edge, which lies at -h above and 480 + h below. With h =
// 44 the upper two go to -204 and the others to 684.
Positions flownOutPositions(double h) { return {-160 - h, -160 - h, 640 + h, 640 + h, 640 + h}; }

namespace {
std::shared_ptr<eng::Image> scaledImage(eng::Group& parent, const char* path, double x, double y, double scale) {
    auto img = eng::newImage(parent, path, x, y);
    img->xScale = img->yScale = scale;
    return img;
}
}  // namespace

void Top::create(eng::Group& view, const nlohmann::json&) {
    const auto& g = app::common::globals();
    const auto home = homePositions(getHeightDiffHalf());
    scaledImage(view, "images/tafu/bg.jpg", g.centerX, g.centerY, 0.5);
    logo_ = scaledImage(view, "images/tafu/logo.png", g.centerX, home.logo, 0.4);

    // The face sits in a group of its own, so flying and reordering act on the group and leave the
    // face's own position and scale alone.
    centre_ = eng::newGroup(view);
    centre_->x = g.centerX;
    centre_->y = home.centre;
    auto face = component::ui::collectionbtn::create(*centre_);
    // Multiplied, not set, so the scale the button was created with still counts.
    face->xScale *= 2;
    face->yScale *= 2;

    settings_ = scaledImage(view, "images/tafu/btn/btn_setting.png", 260, home.settings, 0.5);
    settings_->addTapListener([](const eng::TapEvent&) {
        if (!app::common::panels::mayOpen("setting")) return true;
        app::model::se::play("sui");
        app::component::panel::setting::create();
        return true;
    });

    eng::TextStyle small;
    small.font = "HiraMaruPro-W4";
    small.size = 11;
    small.width = 320;
    small.align = eng::TextAlign::center;
    small.color = {0.1, 0.1, 0.1, 1};
    notice_ = eng::newText(view, LICENSOR_NOTICE, g.centerX, home.notice, small);

    auto& bus = eng::current().bus();
    observers_.push_back(bus.observe(app::events::SELECT_MODE, [this](const eng::Bus::Args&) {
        fly(flownOutPositions(getHeightDiffHalf()));
    }));
    observers_.push_back(bus.observe(app::events::SHOW_HOME, [this](const eng::Bus::Args&) {
        // There is no dial until the first show, while the observers exist from create on, hence
        // the check here and in the UP_BUTTON observer.
        if (dial_) this->view().toFront(dial_.get());
        fly(homePositions(getHeightDiffHalf()));
    }));
    observers_.push_back(bus.observe(app::events::UP_BUTTON, [this](const eng::Bus::Args&) {
        if (dial_) this->view().toFront(dial_.get());
    }));
    observers_.push_back(bus.observe(app::events::UP_CENTER, [this](const eng::Bus::Args&) {
        this->view().toFront(centre_.get());
    }));
}

void Top::show(eng::Phase phase, const nlohmann::json&) {
    if (phase != eng::Phase::will) return;
    // The old dial has to leave the view before its pointer is replaced, or two dials could be on
    // screen.
    if (dial_) dial_->removeSelf();
    dial_ = rotationbtn::create();
    view().insert(dial_);
    view().toFront(centre_.get());
    // The flight home is started by the observer registered in create, so create must have run
    // first.
    eng::current().bus().trigger(app::events::SHOW_HOME);
}

void Top::destroy() {
    for (auto h : observers_) eng::current().bus().stopObserving(h);
    observers_.clear();
}

void Top::fly(const Positions& to) {
    auto& transitions = eng::current().transitions();
    // The dial may still be null here and is then skipped below.
    const std::pair<eng::ObjectPtr, double> moves[] = {
        {logo_, to.logo}, {centre_, to.centre}, {dial_, to.dial}, {settings_, to.settings}, {notice_, to.notice}};
    for (const auto& [object, y] : moves) {
        if (!object) continue;
        // Ends an unfinished flight first. Otherwise a quick change of direction would leave two
        // transitions writing the same y. This drops the object's other transitions too.
        transitions.cancelAllOf(object.get());
        eng::TransitionOptions o;
        o.time = FLY_MS;
        o.easing = eng::easing::inOutBack;
        transitions.to(object, {{"y", y}}, o);
    }
}

std::unique_ptr<eng::Scene> create() { return std::make_unique<Top>(); }

}  // namespace app::view::top
