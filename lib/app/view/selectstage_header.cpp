/*
 * Builds the level select's header and slides it in from above the screen. The pieces share one
 * group, so moving that group's y moves them together. Tapping back claims a departure, slides the
 * group out again and changes to the top screen only when the slide ends. The shell count is read
 * from the stored progress at build time and again on each OBSERVE_PURCHASE event.
 */
#include "app/view/selectstage_header.hpp"

#include <string>

#include "app/view/flow.hpp"
#include "app/component/ui/collectionbtn.hpp"
#include "app/component/ui/observe.hpp"
#include "app/events.hpp"
#include "eng/bus.hpp"
#include "app/model/se.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/scene.hpp"
#include "eng/transition.hpp"

namespace app::view::selectstage {

namespace {

constexpr double hiddenY = -100;

// The transition runs on after this returns; done, when given, is called at its end.
void slide(const eng::GroupPtr& header, double y, double ms, eng::easing::Fn ease,
           std::function<void(eng::DisplayObject&)> done = {}) {
    eng::TransitionOptions o;
    o.time = ms;
    o.easing = ease;
    o.onComplete = std::move(done);
    eng::current().transitions().to(header, {{"y", y}}, o);
}

void leaveForTop(const eng::GroupPtr& header) {
    auto departure = flow::leave();  // one departure, however often it is tapped
    if (!departure) return;
    app::model::se::play("tap");
    // The departure is copied into the callback, which runs 600 ms later, long after the local one
    // is gone.
    slide(header, hiddenY, 600, eng::easing::inQuad, [d = *departure](eng::DisplayObject&) {
        eng::SceneOptions opts;
        opts.effect = "fade";
        // The slide already serves as the visible exit, so the fade takes no time.
        opts.time = 0;
        flow::complete(d, app::view::names::TOP, opts);
    });
}

}  // namespace

// h and w are the extra height and width on each side of the 320 x 480 area. Subtracting h from a
// y position keeps the piece at the real top edge.
Header buildHeader(eng::Group& view, double h, double w) {
    Header hd;
    hd.group = eng::newGroup(view);
    auto& g = *hd.group;

    auto cloud = eng::newImage(g, "images/tafu/cloud01.png", 160, 44 - h);
    // Half scale stretched to the full width: w = 20 gives 0.5 * 360 / 320 = 0.5625.
    cloud->xScale = 0.5 * (320 + 2 * w) / 320;
    cloud->yScale = 0.5;
    cloud->alpha = 0.8;
    // Touches and taps on the cloud are claimed here so that they do not reach the level buttons
    // scrolling beneath it.
    cloud->addTouchListener([](const eng::TouchEvent&) { return true; });
    cloud->addTapListener([](const eng::TapEvent&) { return true; });

    hd.back = eng::newImage(g, "images/tafu/btn/btn_left.png", 30, 30 - h);
    hd.back->xScale = hd.back->yScale = 0.5;
    // The image belongs to the group, so a strong pointer in its listener would form a cycle and
    // keep a removed header alive.
    hd.back->addTapListener([weak = eng::WeakObject(hd.group)](const eng::TapEvent&) {
        // The cast back to a group holds because the weak reference was made from hd.group.
        if (auto header = component::ui::aliveObject(weak)) leaveForTop(std::static_pointer_cast<eng::Group>(header));
        return true;
    });

    hd.collectionButton = component::ui::collectionbtn::create(g);
    hd.collectionButton->x = 120;
    hd.collectionButton->y = 40 - h;

    eng::TextStyle count;
    count.font = "cinecaption";
    count.size = 20;
    count.color = {0, 0, 0, 1};
    count.width = 160;
    count.align = eng::TextAlign::left;
    hd.shells = eng::newText(g, std::to_string(app::model::user::point()), 310, 30 - h, count);
    // The observer is bound to the label's life, which matters because each entry builds a new
    // header and drops the old one.
    component::ui::observeWhileAlive(hd.shells, app::events::OBSERVE_PURCHASE, [](eng::DisplayObject& o, const eng::Bus::Args&) {
        static_cast<eng::Text&>(o).setText(std::to_string(app::model::user::point()));
    });
    // the same shell as the collection shows beside its counts
    auto shell = eng::newImage(g, "images/tafu/shell.png", 214, 32 - h);
    shell->xScale = shell->yScale = 0.12;

    // The group must start at the hidden position, since the slide runs from the current y to 0.
    g.y = hiddenY;
    slide(hd.group, 0, 800, eng::easing::outQuad);
    return hd;
}

}  // namespace app::view::selectstage
