/*
 * Scrolls a content group vertically inside a fixed viewport. Touches pass through beginDrag(),
 * dragTo() and endDrag(), which then either springs the content back into range, lets it coast on
 * the finger's last speed, or leaves it at rest. Coasting and gliding share one repeating timer,
 * motionTimer_, so startMotion() stops the previous motion first. Content y is 0 at the top and
 * goes negative further down, and listeners get began, moved and ended events along the way.
 */
#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "eng/engine.hpp"
#include "eng/render.hpp"
#include "eng/widget.hpp"

namespace eng {

namespace {
constexpr double velocityWindowMs = 100;  // the finger's last stretch decides the flick
// Applied once per tick, whatever time the tick covers. From 1 unit per ms it takes 77 ticks to
// fall below stopSpeed.
constexpr double frictionPerFrame = 0.95;
constexpr double stopSpeed = 0.02;       // content units per ms
constexpr double springBackMs = 300;

// A 2 x 2 white mask stretched over the viewport: hit tests of everything inside then honour the
// viewport (the engine's hit tests clip by masks). Drawing clips with the renderer instead.
std::shared_ptr<Mask> viewportMask(double w, double h) {
    auto mask = Mask::fromPixels(2, 2, {255, 255, 255, 255});
    mask->maskScaleX = w / 2;
    mask->maskScaleY = h / 2;
    mask->maskX = w / 2;
    mask->maskY = h / 2;
    return mask;
}

// Transforms all four corners and rounds outward, so a rotated viewport gets its enclosing upright
// box. A span from 10.3 to 50.2 becomes 10 to 51, a width of 41.
SDL_Rect pixelBox(const Matrix& p, double w, double h) {
    double xs[4], ys[4];
    p.apply(0, 0, xs[0], ys[0]);
    p.apply(w, 0, xs[1], ys[1]);
    p.apply(0, h, xs[2], ys[2]);
    p.apply(w, h, xs[3], ys[3]);
    double x0 = std::floor(*std::min_element(xs, xs + 4)), x1 = std::ceil(*std::max_element(xs, xs + 4));
    double y0 = std::floor(*std::min_element(ys, ys + 4)), y1 = std::ceil(*std::max_element(ys, ys + 4));
    return SDL_Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
}  // namespace

ScrollView::ScrollView(ScrollViewOptions options)
    : options_(std::move(options)), viewW_(options_.width), viewH_(options_.height) {
    x = options_.left;
    y = options_.top;
    // Fully transparent but hit-testable across the viewport, so a touch on a gap between content
    // items can still start a drag.
    hitArea_ = std::make_shared<Rect>(viewW_, viewH_);
    hitArea_->anchorX = hitArea_->anchorY = 0;
    hitArea_->alpha = 0;
    hitArea_->isHitTestable = true;
    insert(hitArea_);
    content_ = std::make_shared<Group>();
    insert(content_);
    setMask(viewportMask(viewW_, viewH_));
    addTouchListener([this](const TouchEvent& e) { return onTouch(e); });
}

double ScrollView::contentHeight() const {
    bool any = false;
    Bounds b = content_->boundsThrough(Matrix{}, any);
    // scrollHeight acts as a minimum, and content reaching further down extends it. Empty content
    // counts as 0.
    return std::max(options_.scrollHeight, any ? b.yMax : 0.0);
}

// The lowest allowed content y: a viewport of 400 over content of 1000 gives -600. Content shorter
// than the viewport gives 0, which leaves no room to scroll.
double ScrollView::minContentY() const { return std::min(0.0, viewH_ - contentHeight()); }

double ScrollView::clampedY(double y) const { return std::clamp(y, minContentY(), 0.0); }

void ScrollView::getContentPosition(double& x, double& y) const {
    x = content_->x;
    y = content_->y;
}

double ScrollView::contentY() const { return content_->y; }

// Sets the position as given, without clamping to the scroll range.
void ScrollView::setContentOffset(double x, double y) {
    (void)x;  // vertical only
    stopMotion();
    content_->y = y;
}

void ScrollView::scrollToPosition(double y, double timeMs) {
    stopMotion();
    glideTo(y, timeMs, easing::outQuad);
}

void ScrollView::emit(ScrollEvent::Phase phase, double x, double y, bool coasting) {
    if (!options_.listener) return;
    auto keepAlive = weak_from_this().lock();  // the listener may remove the view
    ScrollEvent e{phase, x, y, content_->y, coasting, this};
    options_.listener(e);
}

// Sends the same three events as a short drag, placed at the viewport's centre. A finger on the
// view takes precedence, and the result is clamped: at -590 with a limit of -600, a dy of -50
// stops at -600.
void ScrollView::scrollBy(double dy) {
    if (dragging_) return;
    stopMotion();
    const double x = viewW_ / 2, y = viewH_ / 2;
    emit(ScrollEvent::Phase::began, x, y, false);
    content_->y = clampedY(content_->y + dy);
    emit(ScrollEvent::Phase::moved, x, y, false);
    emit(ScrollEvent::Phase::ended, x, y, false);
}

void ScrollView::takeFocus(const TouchEvent& e) {
    beginDrag(e);
    dragTo(e);  // catch up with the distance the finger already travelled on the button
}

bool ScrollView::onTouch(const TouchEvent& e) {
    if (e.phase == TouchPhase::began) {
        TouchEvent from = e;
        // The drag is measured from where the finger is now; takeFocus() keeps the original yStart
        // instead.
        from.yStart = e.y;
        beginDrag(from);
        return true;
    }
    // Only the latest finger drives the drag. A second one touching down runs beginDrag() again
    // and replaces touchId_, after which events of the first are refused here.
    if (!dragging_ || e.id != touchId_) return false;
    if (e.phase == TouchPhase::moved)
        dragTo(e);
    else
        endDrag(e);
    return true;
}

void ScrollView::beginDrag(const TouchEvent& e) {
    stopMotion();
    dragging_ = true;
    touchId_ = e.id;
    current().input().setFocus(this, e.id);
    grabY_ = e.yStart;
    grabContentY_ = content_->y;
    samples_.assign(1, Sample{current().now(), e.yStart});
    lastX_ = e.x, lastY_ = e.y;
    emit(ScrollEvent::Phase::began, e.x, e.y, false);
}

void ScrollView::dragTo(const TouchEvent& e) {
    // Computed from the grab point each time and not added up step by step, so halving past an end
    // does not accumulate. With a lower limit of -600, a raw 40 is shown as 20 and a raw -640 as
    // -620.
    double raw = grabContentY_ + (e.y - grabY_);
    double lo = minContentY();
    if (!options_.momentum)
        raw = std::clamp(raw, lo, 0.0);
    else if (raw > 0)
        raw /= 2;  // past an end the content follows at half the finger's pace
    else if (raw < lo)
        raw = lo + (raw - lo) / 2;
    content_->y = raw;
    double now = current().now();
    samples_.push_back(Sample{now, e.y});
    std::erase_if(samples_, [now](const Sample& s) { return now - s.t > velocityWindowMs; });
    lastX_ = e.x, lastY_ = e.y;
    emit(ScrollEvent::Phase::moved, e.x, e.y, false);
}

void ScrollView::endDrag(const TouchEvent& e) {
    dragging_ = false;
    velocity_ = 0;
    double now = current().now();
    // Pruned again at release: a finger that rested for more than 100 ms before lifting leaves no
    // samples, and so no flick.
    std::erase_if(samples_, [now](const Sample& s) { return now - s.t > velocityWindowMs; });
    if (samples_.size() >= 2 && samples_.back().t > samples_.front().t)
        velocity_ = (samples_.back().y - samples_.front().y) / (samples_.back().t - samples_.front().t);
    // Ticks after the release have no finger, so their events repeat this last position.
    lastX_ = e.x, lastY_ = e.y;
    emit(ScrollEvent::Phase::ended, e.x, e.y, false);
    // Without momentum dragTo() has already clamped the content, so nothing is left to settle.
    if (!options_.momentum || isRemoved()) return;
    // clampedY() returns a value inside the range unchanged, so exact comparison works here.
    if (content_->y != clampedY(content_->y))
        springBack();
    else if (std::abs(velocity_) > stopSpeed)
        coast();
}

void ScrollView::stopMotion() {
    if (motionTimer_ != noTimer && hasCurrent()) current().timers().cancel(motionTimer_);
    motionTimer_ = noTimer;
}

// One tick a frame; the tick returns false when the motion is over, and "ended" follows.
void ScrollView::startMotion(std::function<bool(double dtMs)> tick) {
    stopMotion();
    motionLastMs_ = current().now();
    auto weak = std::weak_ptr<ScrollView>(std::static_pointer_cast<ScrollView>(shared_from_this()));
    motionTimer_ = current().timers().performWithDelay(
        1,
        [weak, tick = std::move(tick)](const TimerEvent& ev) {
            // The ticks from coast() and glideTo() capture a bare this, so they may only run once
            // this lock has succeeded.
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            double now = current().now();
            double dt = now - self->motionLastMs_;
            self->motionLastMs_ = now;
            if (tick(dt)) {
                self->emit(ScrollEvent::Phase::moved, self->lastX_, self->lastY_, true);
                return;
            }
            current().timers().cancel(ev.id);
            // Cleared before the event, so a listener that starts a new motion on "ended" keeps
            // its timer id.
            if (self->motionTimer_ == ev.id) self->motionTimer_ = noTimer;
            self->emit(ScrollEvent::Phase::ended, self->lastX_, self->lastY_, true);
        },
        0, weak_from_this());
}

// Past an end, friction and brake together leave 0.475 of the speed per tick, so 1 unit per ms
// falls below stopSpeed in six ticks before the spring starts.
void ScrollView::coast() {
    startMotion([this](double dt) {
        content_->y += velocity_ * dt;
        velocity_ *= frictionPerFrame;
        if (content_->y != clampedY(content_->y)) {
            velocity_ *= 0.5;  // past an end: brake hard, then spring back
            if (std::abs(velocity_) <= stopSpeed) {
                // The spring takes over from inside this tick; keep the timer it starts.
                springBack();
                return true;
            }
        }
        return std::abs(velocity_) > stopSpeed;
    });
}

void ScrollView::springBack() { glideTo(clampedY(content_->y), springBackMs, easing::outQuad); }

// The target is not clamped here; springBack() passes a clamped one. A glide from -100 to -500
// over 400 ms with outQuad stands at -400 after 200 ms, since outQuad(0.5) is 0.75. A time of 0
// still waits for the first tick.
void ScrollView::glideTo(double target, double timeMs, easing::Fn ease) {
    double from = content_->y;
    double start = current().now();
    startMotion([this, from, target, start, timeMs, ease](double) {
        double t = timeMs <= 0 ? 1 : std::min(1.0, (current().now() - start) / timeMs);
        content_->y = from + (target - from) * ease(t);
        return t < 1;
    });
}

void ScrollView::draw(Renderer& r, const Matrix& parentToRoot, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    Matrix m = parentToRoot * localTransform();
    // The clip is an upright pixel box, so a rotated view also shows content in the corners around
    // its viewport.
    r.drawClipped(pixelBox(r.contentToPixels() * m, viewW_, viewH_), [&] { Group::drawContent(r, m, parentAlpha * alpha); });
}

// Reports the viewport and not the content, so content scrolled out of sight does not enlarge the
// bounds of a parent group. The inverted start values let the first corner set all four sides.
Bounds ScrollView::boundsThrough(const Matrix& m, bool& any) const {
    any = true;
    Bounds b{1e300, 1e300, -1e300, -1e300};
    for (auto [cx, cy] : {std::pair{0.0, 0.0}, {viewW_, 0.0}, {0.0, viewH_}, {viewW_, viewH_}}) {
        double px, py;
        m.apply(cx, cy, px, py);
        b.xMin = std::min(b.xMin, px), b.xMax = std::max(b.xMax, px);
        b.yMin = std::min(b.yMin, py), b.yMax = std::max(b.yMax, py);
    }
    return b;
}

std::shared_ptr<ScrollView> newScrollView(Group& parent, ScrollViewOptions options) {
    auto view = std::make_shared<ScrollView>(std::move(options));
    parent.insert(view);
    return view;
}

}  // namespace eng
