#pragma once
// The two widgets the screens are built from: a push button and a vertical scroll view. A button
// inside a scroll view keeps working for taps; a touch on it that travels vertically hands itself
// over to the scroll view, which cancels the press and scrolls instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/display.hpp"
#include "eng/input.hpp"
#include "eng/object.hpp"
#include "eng/timer.hpp"
#include "eng/easing.hpp"

namespace eng {

class Button;
class ScrollView;

struct ButtonEvent {
    enum class Phase { press, release };
    Phase phase = Phase::press;
    double x = 0, y = 0;  ///< content units (root coordinates) of the touch
    Button* target = nullptr;
};

struct ButtonOptions {
    /// Normal and pressed pictures; an empty `overFile` uses `defaultFile` for both. With no
    /// `defaultFile` the button is a rectangle filled with `fillDefault` / `fillOver`.
    std::string defaultFile, overFile;
    /// Size the pictures (or the rectangle) are drawn at, centred on the button's origin; 0 takes
    /// the picture's own size.
    double width = 0, height = 0;
    Color fillDefault{1, 1, 1, 1}, fillOver{0.8, 0.8, 0.8, 1};
    /// Optional label centred on the button, coloured by state.
    std::string label;
    std::string font = "default";
    double fontSize = 14;
    Color labelDefault{0, 0, 0, 1}, labelOver{0, 0, 0, 1};
    std::function<void(const ButtonEvent&)> onPress;    ///< when a touch begins on it
    std::function<void(const ButtonEvent&)> onRelease;  ///< when that touch ends on it
};

/// A push button: the pressed look while the finger is on it, onRelease for a release inside.
/// Dragging out shows the normal look and a release there does nothing; dragging back in presses
/// again. The button takes the touch focus when a touch begins on it.
class Button : public Group {
public:
    explicit Button(ButtonOptions options);

    /// True while a touch that began on the button lies on it.
    bool isPressed() const { return pressed_; }
    /// A disabled button ignores touches (they pass to what lies beneath) and drops a press.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Replaces the label's text (creating the label when the button had none).
    void setLabel(const std::string& text);
    /// The label, or nullptr when the button has none.
    Text* label() const { return label_.get(); }
    double buttonWidth() const { return w_; }
    double buttonHeight() const { return h_; }

    /// Hit only inside the button's box (and every masked ancestor's kept area).
    bool hitTest(double worldX, double worldY) const override;

private:
    bool onTouch(const TouchEvent& e);
    void showPressed(bool pressed);
    void cancelPress();
    ButtonOptions options_;
    double w_ = 0, h_ = 0;
    ObjectPtr defaultView_, overView_;
    std::shared_ptr<Text> label_;
    bool pressed_ = false;
    bool tracking_ = false;
    int touchId_ = 0;
    bool enabled_ = true;
};

/// Makes a button, inserts it on top of the parent and places it at (x, y).
std::shared_ptr<Button> newButton(Group& parent, ButtonOptions options, double x = 0, double y = 0);

struct ScrollEvent {
    enum class Phase { began, moved, ended };
    Phase phase = Phase::began;
    double x = 0, y = 0;     ///< the touch, content units (the last one while coasting)
    double contentY = 0;     ///< content offset after this event
    bool coasting = false;   ///< moved by momentum or a bounce, not by a finger
    ScrollView* target = nullptr;
};

struct ScrollViewOptions {
    double left = 0, top = 0;        ///< the viewport's top-left corner in the parent
    double width = 320, height = 480;
    /// Least height of the scrollable content; content that reaches lower extends it.
    double scrollHeight = 0;
    bool momentum = true;  ///< coast after a flick and spring back past either end
    std::function<void(const ScrollEvent&)> listener;
};

/// A viewport that clips its content group and scrolls it vertically. No visible bar. Touches
/// on content that nobody takes scroll it; a button's touch is handed over once it moves more
/// than dragThreshold units up or down.
class ScrollView : public Group {
public:
    /// Vertical travel after which a touch on a button becomes a scroll.
    static constexpr double dragThreshold = 6;

    explicit ScrollView(ScrollViewOptions options);

    /// The scrolled group: insert content here, in content coordinates (0 is the viewport's top).
    Group& content() { return *content_; }
    std::shared_ptr<Group> contentPtr() const { return content_; }
    double viewWidth() const { return viewW_; }
    double viewHeight() const { return viewH_; }
    /// The larger of scrollHeight and the lowest edge of the content.
    double contentHeight() const;
    void setScrollHeight(double height) { options_.scrollHeight = height; }

    /// The content's offset (x is always 0; y is 0 at the top and negative further down).
    void getContentPosition(double& x, double& y) const;
    double contentY() const;
    /// Puts the content at offset y at once, stopping any coasting or scroll animation. The
    /// offset is taken as given (callers may go past either end).
    void setContentOffset(double x, double y);
    /// Moves the content to offset y over timeMs (0: at the next frame), easing out; the
    /// listener hears "moved" on the way and "ended" on arrival.
    void scrollToPosition(double y, double timeMs);
    /// The lowest offset the content may rest at (0 when the content fits the viewport).
    double minContentY() const;
    /// True while momentum, a bounce or scrollToPosition moves the content.
    bool isCoasting() const { return motionTimer_ != noTimer; }

    /// A mouse wheel's turn: moves the content by dy (clamped to its ends) as a short drag would,
    /// telling the listener began, moved and ended. Ignored while a finger drags it.
    void scrollBy(double dy);

    /// Makes this view the owner of a touch that began on something inside it (a button).
    void takeFocus(const TouchEvent& e);

    /// Draws the children clipped to the viewport.
    void draw(Renderer& r, const Matrix& parentToRoot, double parentAlpha) override;
    /// The viewport's box, whatever the content holds.
    Bounds boundsThrough(const Matrix& m, bool& any) const override;

private:
    bool onTouch(const TouchEvent& e);
    void beginDrag(const TouchEvent& e);
    void dragTo(const TouchEvent& e);
    void endDrag(const TouchEvent& e);
    void stopMotion();
    void startMotion(std::function<bool(double dtMs)> tick);
    void coast();
    void glideTo(double target, double timeMs, easing::Fn ease);
    void springBack();
    double clampedY(double y) const;
    void emit(ScrollEvent::Phase phase, double x, double y, bool coasting);
    struct Sample {
        double t, y;
    };
    ScrollViewOptions options_;
    double viewW_, viewH_;
    std::shared_ptr<Rect> hitArea_;
    std::shared_ptr<Group> content_;
    bool dragging_ = false;
    int touchId_ = 0;
    double grabY_ = 0, grabContentY_ = 0;
    std::vector<Sample> samples_;
    double velocity_ = 0;  // content units per ms
    double lastX_ = 0, lastY_ = 0;
    TimerId motionTimer_ = noTimer;
    double motionLastMs_ = 0;
};

/// Makes a scroll view and inserts it on top of the parent.
std::shared_ptr<ScrollView> newScrollView(Group& parent, ScrollViewOptions options);

/// The nearest scroll view among the object's ancestors, or nullptr.
ScrollView* enclosingScrollView(const DisplayObject& object);

}  // namespace eng
