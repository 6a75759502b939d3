/*
 * Builds a push button from two stacked views, one for each state, plus an optional label, and
 * turns touches into press and release callbacks. onTouch() follows one finger at a time through
 * tracking_ and touchId_, while showPressed() keeps views and label colour in step. Inside a
 * ScrollView, a vertical drag past the threshold drops the press and hands the finger to the view.
 */
#include <cmath>

#include "eng/engine.hpp"
#include "eng/widget.hpp"

namespace eng {

namespace {
ObjectPtr makeView(const std::string& file, const Color& fill, double w, double h) {
    if (file.empty()) {
        auto rect = std::make_shared<Rect>(w, h);
        rect->fill = fill;
        return rect;
    }
    // The given size counts only when both sides are positive; otherwise the image is made from
    // the file alone and the button takes over its size.
    if (w > 0 && h > 0) return std::make_shared<Image>(file, w, h);
    return std::make_shared<Image>(file);
}
}  // namespace

Button::Button(ButtonOptions options) : options_(std::move(options)) {
    w_ = options_.width;
    h_ = options_.height;
    // Without an over picture both states show the default one, and only the label colour can tell
    // them apart.
    const std::string& over = options_.overFile.empty() ? options_.defaultFile : options_.overFile;
    defaultView_ = makeView(options_.defaultFile, options_.fillDefault, w_, h_);
    overView_ = makeView(over, options_.fillOver, w_, h_);
    if (w_ <= 0 || h_ <= 0) {  // the picture's own size
        w_ = defaultView_->width();
        h_ = defaultView_->height();
    }
    overView_->isVisible = false;
    insert(defaultView_);
    insert(overView_);
    if (!options_.label.empty()) setLabel(options_.label);
    addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

void Button::setLabel(const std::string& text) {
    if (label_) {
        label_->setText(text);
        return;
    }
    TextStyle style;
    style.font = options_.font;
    style.size = options_.fontSize;
    // A label first set while the button is held must start in the pressed colour, as
    // showPressed() only recolours on its next call.
    style.color = pressed_ ? options_.labelOver : options_.labelDefault;
    style.align = TextAlign::center;
    label_ = std::make_shared<Text>(text, style);
    insert(label_);
}

void Button::showPressed(bool pressed) {
    pressed_ = pressed;
    defaultView_->isVisible = !pressed;
    overView_->isVisible = pressed;
    if (label_) {
        const Color& c = pressed ? options_.labelOver : options_.labelDefault;
        label_->setColor(c.r, c.g, c.b, c.a);
    }
}

void Button::cancelPress() {
    tracking_ = false;
    showPressed(false);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled || !tracking_) return;
    // Focus is given up only if this button still holds it for that finger, so another object's
    // focus is left alone.
    if (hasCurrent() && current().input().focus(touchId_) == this) current().input().setFocus(nullptr, touchId_);
    cancelPress();
}

bool Button::hitTest(double worldX, double worldY) const {
    if (isRemoved()) return false;
    double lx, ly;
    worldTransform().inverse().apply(worldX, worldY, lx, ly);
    // The local origin is the button's centre, so a width of 100 accepts lx from -50 to 50, edges
    // included.
    if (std::abs(lx) > w_ / 2 || std::abs(ly) > h_ / 2) return false;
    return maskAllows(worldX, worldY);
}

bool Button::onTouch(const TouchEvent& e) {
    if (!enabled_) return false;
    if (e.phase == TouchPhase::began) {
        if (tracking_) return true;  // a second finger on a held button changes nothing
        tracking_ = true;
        touchId_ = e.id;
        current().input().setFocus(this, e.id);
        showPressed(true);
        if (options_.onPress) options_.onPress(ButtonEvent{ButtonEvent::Phase::press, e.x, e.y, this});
        return true;
    }
    if (!tracking_ || e.id != touchId_) return false;
    switch (e.phase) {
    case TouchPhase::moved:
        if (ScrollView* view = enclosingScrollView(*this); view && std::abs(e.y - e.yStart) > ScrollView::dragThreshold) {
            // Ends tracking before the hand-over, so later events of this finger are refused here
            // and onRelease is not called.
            cancelPress();
            view->takeFocus(e);
            return true;
        }
        // Sliding off shows the normal look and sliding back the pressed one; tracking goes on
        // either way.
        showPressed(hitTest(e.x, e.y));
        return true;
    case TouchPhase::ended: {
        // Tested first, because the callback below may remove the button, and hitTest() refuses
        // removed ones.
        bool inside = hitTest(e.x, e.y);
        cancelPress();
        // The callback may remove the button (a panel closing itself): nothing of it is used after.
        if (inside && options_.onRelease) options_.onRelease(ButtonEvent{ButtonEvent::Phase::release, e.x, e.y, this});
        return true;
    }
    // Any other phase ends the press without a release callback.
    default:
        cancelPress();
        return true;
    }
}

std::shared_ptr<Button> newButton(Group& parent, ButtonOptions options, double x, double y) {
    auto button = std::make_shared<Button>(std::move(options));
    button->x = x;
    button->y = y;
    parent.insert(button);
    return button;
}

// Walks up from the parent and returns the nearest ScrollView, so with nested views the inner one
// gets the drag.
ScrollView* enclosingScrollView(const DisplayObject& object) {
    for (Group* p = object.parent(); p; p = p->parent())
        if (auto* view = dynamic_cast<ScrollView*>(p)) return view;
    return nullptr;
}

}  // namespace eng
