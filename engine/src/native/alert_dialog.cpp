/*
 * Builds a modal alert from ordinary display objects on the engine's system layer and reports the
 * button picked. show() clears what was there, and build() lays out a blocker, the texts, the
 * buttons and last the card, whose height they determine. A tap or key release defers a copy of
 * the callback through the engine; it does not hide the dialog, which is left to the owner calling
 * hide() or show() again.
 */
#include "native/alert_dialog.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"

namespace eng {

namespace {

constexpr double panelWidth = 264;
// The panel less the padding on both sides: 264 - 2 * 16 = 232.
constexpr double innerWidth = 232;
constexpr double padding = 16;
constexpr double buttonHeight = 36;
constexpr double buttonGap = 8;
constexpr double cornerRadius = 14;

// White inside a rounded rectangle, black outside: turns the panel's Rect into a rounded card.
std::shared_ptr<Mask> roundedMask(int w, int h, double radius) {
    std::vector<std::uint8_t> grey(static_cast<size_t>(w) * h, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The nearest point of the rectangle inset by the radius; in a corner that is the
            // centre of its arc. The clamp needs w and h of at least twice the radius.
            double cx = std::clamp(x + 0.5, radius, w - radius);
            double cy = std::clamp(y + 0.5, radius, h - radius);
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // One pixel of soft edge: with radius 14, d = 13.5 or less gives 255, d = 14 gives 128
            // and d = 14.5 gives 0.
            double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            grey[static_cast<size_t>(y) * w + x] = static_cast<std::uint8_t>(std::lround(cover * 255));
        }
    }
    return Mask::fromPixels(w, h, std::move(grey));
}

std::shared_ptr<Text> addText(Group& parent, const std::string& text, double top, double size, Color color) {
    TextStyle style;
    style.size = size;
    style.color = color;
    style.width = innerWidth;
    style.align = TextAlign::center;
    auto t = newText(parent, text, 0, top, style);
    t->anchorY = 0;
    return t;
}

}  // namespace

AlertDialog::AlertDialog(Engine& engine) : engine_(engine) {}

AlertDialog::~AlertDialog() { hide(); }

Group& AlertDialog::host() { return engine_.systemLayer(); }

void AlertDialog::show(const AlertInfo& info, std::function<void(int)> onPick) {
    // Comes first, because hide() also clears the callback and button count set below.
    hide();
    onPick_ = std::move(onPick);
    buttonCount_ = static_cast<int>(info.buttons.size());
    build(info);
}

void AlertDialog::hide() {
    // The listener captures this, so it must go whenever the dialog does, the destructor included.
    if (keyListener_) {
        engine_.input().removeKeyListener(keyListener_);
        keyListener_ = 0;
    }
    if (!layer_) return;
    layer_->removeSelf();
    layer_.reset();
    onPick_ = nullptr;
    buttonCount_ = 0;
}

// The system layer is drawn after the game's tree; this only keeps other overlays beneath.
void AlertDialog::keepOnTop() {
    if (!layer_ || layer_->isRemoved()) return;
    Group& parent = host();
    if (layer_->parent() != &parent) return;
    if (parent.indexOf(layer_.get()) != parent.numChildren() - 1) parent.toFront(layer_.get());
}

bool AlertDialog::onKey(const KeyEvent& e) {
    if (!layer_) return false;
    std::string key = e.keyName;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    // On release, so the release of the key that answered never reaches the game underneath.
    if (e.phase == KeyPhase::up && buttonCount_ > 0) {
        const bool enter = key == "return" || key == "enter" || key == "keypad enter" || key == "kp_enter";
        const bool escape = key == "back" || key == "escape";
        // Escape picks the last button: 3 of three, and 1 when there is only one, the same as
        // Enter.
        const int pick = enter ? 1 : escape ? buttonCount_ : 0;
        if (pick > 0) {
            auto fn = onPick_;
            engine_.defer([fn, pick] { if (fn) fn(pick); });
        }
    }
    return true;  // nothing beneath a modal alert hears the keyboard
}

void AlertDialog::build(const AlertInfo& info) {
    layer_ = newGroup(host());
    layer_->name = "native-alert";
    // Registered as a system listener, so deliverKey() asks it before the ordinary ones and leaves
    // the keys it takes out of the recording.
    keyListener_ = engine_.input().addSystemKeyListener([this](const KeyEvent& e) { return onKey(e); });

    const Screen& screen = engine_.screen();
    auto blocker = newRect(*layer_, Screen::contentWidth / 2, Screen::contentHeight / 2,
                           screen.visibleWidth() + 4, screen.visibleHeight() + 4);
    blocker->setFillColor(0, 0, 0, 0.45);
    blocker->isHitTestable = true;
    // The buttons listen for taps only, so touches on them are consumed here too, which marks the
    // whole touch as the system layer's and keeps it out of the recording.
    blocker->addTouchListener([](const TouchEvent&) { return true; });
    blocker->addTapListener([](const TapEvent&) { return true; });

    auto panel = newGroup(*layer_);
    panel->x = Screen::contentWidth / 2;
    double top = padding;
    if (!info.title.empty()) top += addText(*panel, info.title, top, 16, {0.1, 0.1, 0.15, 1})->height() + 8;
    if (!info.message.empty()) top += addText(*panel, info.message, top, 13, {0.25, 0.25, 0.3, 1})->height();
    top += padding;
    // With no title or message and one or two buttons: 16 + 16 above, 36 for the row and 12 below,
    // so 80.
    double height = addButtons(*panel, info.buttons, top) + padding * 0.75;

    auto card = std::make_shared<Rect>(panelWidth, height);
    card->setFillColor(0.97, 0.97, 0.98);
    card->anchorY = 0;
    card->isHitTestable = true;
    card->setMask(roundedMask(static_cast<int>(panelWidth), static_cast<int>(std::ceil(height)), cornerRadius));
    panel->insert(1, card);
    panel->y = Screen::contentHeight / 2 - height / 2;
}

// Two buttons or fewer side by side, more stacked; returns the bottom edge.
double AlertDialog::addButtons(Group& panel, const std::vector<std::string>& labels, double top) {
    const int n = static_cast<int>(labels.size());
    const bool row = n <= 2;
    // Two buttons are (232 - 8) / 2 = 112 wide, centred at x = -60 and 60. Three are stacked 42
    // apart, centred at top + 18, top + 60 and top + 102, and the bottom is top + 120.
    const double w = row ? (innerWidth - buttonGap * (n - 1)) / n : innerWidth;
    double bottom = top;
    for (int i = 0; i < n; ++i) {
        double x = row ? -innerWidth / 2 + w / 2 + i * (w + buttonGap) : 0;
        double y = row ? top + buttonHeight / 2 : top + buttonHeight / 2 + i * (buttonHeight + 6);
        auto face = newRect(panel, x, y, w, buttonHeight);
        const bool primary = i == 0;  // the one Enter picks
        if (primary) face->setFillColor(0.24, 0.48, 0.88);
        else face->setFillColor(0.86, 0.89, 0.95);
        TextStyle style;
        style.size = 14;
        style.color = primary ? Color{1, 1, 1, 1} : Color{0.15, 0.3, 0.6, 1};
        style.align = TextAlign::center;
        newText(panel, labels[static_cast<size_t>(i)], x, y, style);
        const int pick = i + 1;
        face->addTapListener([this, pick](const TapEvent&) {
            auto fn = onPick_;
            // The dialog is rebuilt when answered: not from inside its own listener.
            engine_.defer([fn, pick] { if (fn) fn(pick); });
            return true;
        });
        bottom = y + buttonHeight / 2;
    }
    return bottom;
}

}  // namespace eng
