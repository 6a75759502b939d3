/*
 * Gives a panel one order of steps for its whole life: each way of showing cancels running tweens,
 * sets up its own animation and ends in opened, and each way of closing ends in closed. These two
 * keep the sounds, the panel stack and the bus notices in step, so an animation added here has to
 * end in one of them. The content methods work on the body's inner layer and leave the panel's own
 * flags untouched.
 */
#include "app/component/panel/base.hpp"

#include "app/common/globals.hpp"
#include "app/events.hpp"
#include "app/model/se.hpp"
#include "eng/bus.hpp"
#include "eng/easing.hpp"
#include "eng/input.hpp"
#include "eng/trace.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::base {

namespace {
eng::TransitionService& tweens() { return eng::current().transitions(); }

// The 0 by 0 rectangle is the layer's first child; the layer that clearContent puts in has none.
std::shared_ptr<eng::Group> emptyLayer() {
    auto layer = std::make_shared<eng::Group>();
    auto placeholder = std::make_shared<eng::Rect>(0, 0);
    layer->insert(placeholder);
    return layer;
}

void fade(const eng::ObjectPtr& object, double alpha, double ms, std::function<void(eng::DisplayObject&)> done = {}) {
    eng::TransitionOptions o;
    o.time = ms;
    o.onComplete = std::move(done);
    tweens().to(object, {{"alpha", alpha}}, o);
}
}  // namespace

// An area of 320 by 480 gives 320 by 480, since 320 * 1.5 = 480 fits; 400 by 480 would need a
// height of 600, so the height decides and the width is 480 * 2 / 3 = 320.
Box maxBox(double areaWidth, double areaHeight) {
    if (areaWidth * 1.5 <= areaHeight) return Box{areaWidth, areaWidth * 1.5};
    return Box{areaHeight * 2 / 3, areaHeight};
}

Panel::Panel()
    : MAX_WIDTH(maxBox(contentWidth, contentHeight).width), MAX_HEIGHT(maxBox(contentWidth, contentHeight).height) {
    auto curtain = std::make_shared<eng::Rect>(contentWidth * 2, contentHeight * 2.4);
    curtain->setFillColor(1, 1, 1);
    curtain->alpha = 0.4;
    curtain->isHitTestable = true;
    // A hidden curtain stays in the hit list (it is hit-testable) but lets the touch through.
    eng::Rect* raw = curtain.get();
    curtain->addTouchListener([raw](const eng::TouchEvent&) { return raw->isVisible; });
    curtain->addTapListener([raw](const eng::TapEvent&) { return raw->isVisible; });
    curtain_ = curtain;
    insert(curtain);
    body_ = std::make_shared<eng::Group>();
    content_ = emptyLayer();
    title_ = emptyLayer();
    body_->insert(content_);
    body_->insert(title_);
    insert(body_);
    isVisible = false;
    alpha = 0;
}

eng::DisplayObject* Panel::curtain() const {
    auto c = curtain_.lock();
    return c && !c->isRemoved() ? c.get() : nullptr;
}

void Panel::init() { eng::current().bus().trigger(app::events::READY_PANEL); }

void Panel::destory() {
    // The entry is taken out by the panel's identity, while pop takes the last one: a panel
    // removed while shown need not be on top.
    app::common::removePanel(this);
    removeSelf();
}

void Panel::playSound(const char* name, const char* how) {
    eng::current().trace().emit("panel-sound", {{"op", how}, {"name", name}});
    app::model::se::play(name);  // the sound model holds no sound of either name: silent
}

void Panel::push() {
    // Weak, so that the stack does not keep a removed panel alive; its entry then does nothing.
    std::weak_ptr<Panel> weak = std::static_pointer_cast<Panel>(shared_from_this());
    app::common::pushPanel(app::common::StackedPanel{weak, [weak] {
                                                         if (auto p = weak.lock(); p && !p->isRemoved()) p->fadeOut();
                                                     }});
}

// The last entry goes, whichever panel it is: shows and closes pair up.
void Panel::pop() {
    auto& stack = app::common::globals().panelStack;
    if (!stack.empty()) stack.pop_back();
}

void Panel::opened(const char* how) {
    isVisible = true;
    isActive = true;
    if (!showSoundOff) playSound(SHOW_SOUND, how);
    // backable is read here and again in closed, so changing it while the panel is shown
    // unbalances the stack.
    if (backable) push();
    eng::current().bus().trigger(app::events::SHOW_PANEL);
}

void Panel::closed(const char* how, bool withSound) {
    if (withSound && !closeSoundOff) playSound(CLOSE_SOUND, how);
    if (backable) pop();
    eng::current().bus().trigger(app::events::CLOSE_PANEL);
}

void Panel::show() {
    // A fade still running from an earlier close would go on pulling the alpha down.
    tweens().cancelAllOf(this);
    alpha = 1;
    opened("show");
}

void Panel::fadeIn() {
    tweens().cancelAllOf(this);
    fade(shared_from_this(), 1, 500);
    opened("fadeIn");
}

void Panel::slideIn() {
    tweens().cancelAllOf(this);
    tweens().cancelAllOf(body_.get());
    fade(shared_from_this(), 1, 200);
    // The resting place is set first: from starts the body at contentWidth and brings it to the
    // value it has now.
    body_->x = 0;
    eng::TransitionOptions o;
    o.time = 500;
    tweens().from(body_, {{"x", contentWidth}}, o);
    opened("slideIn");
}

void Panel::popIn() {
    tweens().cancelAllOf(this);
    tweens().cancelAllOf(body_.get());
    fade(shared_from_this(), 1, 200);
    body_->x = 0;
    body_->y = contentHeight;
    std::weak_ptr<eng::Group> weakBody = body_;
    // The three steps are chained by onComplete: 400 ms from below up to 0, 170 ms on to -50, 170
    // ms back to 0, 740 ms in all. They are written last step first because each one captures the
    // next.
    auto settle = [weakBody](eng::DisplayObject&) {
        auto b = weakBody.lock();
        if (!b) return;
        eng::TransitionOptions o;
        o.time = 170;
        o.easing = eng::easing::inQuad;
        tweens().to(b, {{"y", 0}}, o);
    };
    auto rise = [weakBody, settle](eng::DisplayObject&) {
        auto b = weakBody.lock();
        if (!b) return;
        eng::TransitionOptions o;
        o.time = 170;
        o.easing = eng::easing::outQuad;
        o.onComplete = settle;
        tweens().to(b, {{"y", -50}}, o);
    };
    eng::TransitionOptions drop;
    drop.time = 400;
    drop.easing = eng::easing::inExpo;
    drop.onComplete = rise;
    tweens().to(body_, {{"y", 0}}, drop);
    opened("popIn");
}

void Panel::hide() {
    tweens().cancelAllOf(this);
    isVisible = false;
    isActive = false;
    alpha = 0;
    closed("hide", false);
}

void Panel::fadeOut() {
    tweens().cancelAllOf(this);
    std::weak_ptr<Panel> weak = std::static_pointer_cast<Panel>(shared_from_this());
    fade(shared_from_this(), 0, 200, [weak](eng::DisplayObject&) {
        if (auto p = weak.lock()) p->isActive = false;
    });
    closed("fadeOut", true);
}

void Panel::slideOut() {
    tweens().cancelAllOf(this);
    tweens().cancelAllOf(body_.get());
    isActive = false;
    fade(shared_from_this(), 0, 200);
    // The body ends at contentWidth, and from lets it start at 0; slideIn and popIn set x to 0
    // again.
    body_->x = contentWidth;
    eng::TransitionOptions o;
    o.time = 500;
    tweens().from(body_, {{"x", 0}}, o);
    closed("slideOut", true);
}

void Panel::showCurtain(std::optional<double> red, std::optional<double> green, std::optional<double> blue,
                        std::optional<double> alphaValue) {
    if (numChildren() == 0) return;
    // The constructor inserts the curtain first, so it is child 0. showCurtain(1) paints it 1, 0,
    // 0; with no colour given the old paint stays.
    eng::DisplayObject& c = *child(0);
    if (red || green || blue)
        if (auto* rect = dynamic_cast<eng::Rect*>(&c)) rect->setFillColor(red.value_or(0), green.value_or(0), blue.value_or(0));
    if (alphaValue) c.alpha = *alphaValue;
    c.isVisible = true;
}

void Panel::hideCurtain() {
    if (numChildren() == 0) return;
    child(0)->isVisible = false;
}

void Panel::addContent(const eng::ObjectPtr& object) {
    if (!object) return;
    content_->insert(object);
    // Transparent before the fade begins, whatever alpha the caller left.
    object->alpha = 0;
    fade(object, 1, 300);
}

void Panel::clearContent() {
    // A copy, since a destory may take its object out of the layer while the loop runs.
    auto children = content_->children();
    for (auto& c : children)
        if (auto* d = dynamic_cast<Destroyable*>(c.get())) d->destory();
    content_->removeSelf();
    content_ = std::make_shared<eng::Group>();
    body_->insert(content_);
}

void Panel::showContent() {
    tweens().cancelAllOf(content_.get());
    body_->insert(content_);
    content_->alpha = 1;
}

void Panel::fadeInContent() {
    tweens().cancelAllOf(content_.get());
    body_->insert(content_);
    fade(content_, 1, 500);
}

void Panel::hideContent() {
    tweens().cancelAllOf(content_.get());
    content_->alpha = 0;
}

void Panel::fadeOutContent() {
    tweens().cancelAllOf(content_.get());
    fade(content_, 0, 500);
}

}  // namespace app::component::panel::base
