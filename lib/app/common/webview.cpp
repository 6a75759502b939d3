/*
 * Puts the platform's page view over the game together with a display group that blocks touches
 * beneath it and carries the bar and close button. show builds the group, inserts it, registers it
 * with the panels and then opens the page; close undoes both halves, whether it comes from the
 * button or from the panels.
 */
#include "app/common/webview.hpp"

#include "app/common/panels.hpp"
#include "app/common/screen.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"

namespace app::common::webview {
namespace {

void logFailedLoads(const PageEvent& event) {
    if (event.errorMessage.empty()) return;
    eng::logLine("webview", event.url + " " + event.type + ": " + event.errorMessage);
}

}  // namespace

// With margins 0 and 44 the frame runs from y = -44 for 528 units and ends at 484, leaving 484 to
// 524 for the strip.
Frame pageFrame() {
    const double mx = screen::getWidthDiffHalf(), my = screen::getHeightDiffHalf();
    return {-mx, -my, eng::Screen::contentWidth + 2 * mx, eng::Screen::contentHeight + 2 * my - STRIP_HEIGHT};
}

void WebView::build() {
    frame_ = pageFrame();
    const double my = screen::getHeightDiffHalf();
    // Stands where the platform's page view lies: touches there never reach the game beneath.
    auto page = eng::newRect(*this, frame_.x + frame_.width / 2, frame_.y + frame_.height / 2, frame_.width, frame_.height);
    // Invisible, yet still hit by touches because of isHitTestable.
    page->alpha = 0;
    page->isHitTestable = true;
    page->addTouchListener([](const eng::TouchEvent&) { return true; });
    page->addTapListener([](const eng::TapEvent&) { return true; });

    auto bar = eng::newImage(*this, BAR_IMAGE, eng::Screen::contentWidth / 2, eng::Screen::contentHeight + my - 20);
    bar->xScale = bar->yScale = 0.5;

    eng::ButtonOptions o;
    o.defaultFile = CLOSE_IMAGE;
    o.overFile = CLOSE_PRESSED_IMAGE;
    o.width = o.height = 40;
    // The view owns the button, so a strong pointer in its handler would form a cycle and keep
    // both alive.
    std::weak_ptr<WebView> self = std::static_pointer_cast<WebView>(shared_from_this());
    o.onRelease = [self](const eng::ButtonEvent&) {
        if (auto view = self.lock()) view->close();
    };
    // Placed by its top-left corner at (10, 438 + margin).
    closeButton_ = eng::newButton(*this, o, 10 + 20, 438 + my + 20);
}

void WebView::close() {
    if (closed_) return;
    // Set before the calls below, so a close arriving from within them returns at once.
    closed_ = true;
    eng::current().native().hideWebPopup();
    removeSelf();
}

void WebView::deliver(const PageEvent& event) const {
    if (listener_) listener_(event);
}

std::shared_ptr<WebView> show(const std::string& url, Listener listener) {
    if (url.empty()) {
        eng::logLine("webview", "no page to show");
        return nullptr;
    }
    auto view = std::make_shared<WebView>(url, listener ? std::move(listener) : Listener(logFailedLoads));
    view->name = "webview";
    // Cannot move into the constructor: build needs shared_from_this, which works only once a
    // shared_ptr owns the view.
    view->build();
    eng::current().root().insert(view);
    std::weak_ptr<WebView> weak = view;
    auto close = [weak] {
        if (auto v = weak.lock()) v->close();
    };
    app::common::panels::opened(view, "webview", close, close);
    eng::current().native().showWebPopup(url);
    return view;
}

}  // namespace app::common::webview
