#pragma once
// The top screen's mode dial: three mode buttons on a flat ellipse. Dragging turns it and it
// snaps to the nearest slot on release; tapping a side button turns that mode to the front;
// tapping the front button chooses its mode. Two glows mark the front while an open mode is there.
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

#include "app/component/ui/rotationbtn_entry.hpp"
#include "eng/display.hpp"
#include "eng/input.hpp"
#include "eng/transition.hpp"

namespace app::component::ui::rotationbtn {

/// The three slot angles; slot 0 (angle 0, or 2 pi) is the front.
inline constexpr double SLOTS[3] = {0, 2 * std::numbers::pi / 3, 4 * std::numbers::pi / 3};
/// Length of every turn of the dial.
inline constexpr double TURN_MS = 450;

/// Where a button at angle rad stands: x = 140 sin, y = 40 cos, front largest (0.375).
struct Placement {
    double x, y, scale;
};
/// The placement of a button at angle rad.
Placement placement(double rad);
/// The angle brought into [0, 2 pi).
double normalise(double rad);

/// One mode's button. `rad` is also a transition property.
class DialButton : public eng::Image {
public:
    DialButton(const Entry& entry, int listId, bool locked);
    const Entry& entry;
    const int id;      ///< the entry's id
    const int listId;  ///< 1-based position in the list
    const bool locked;
    double rad = 0, toRad = 0, originRad = 0;
    eng::TransitionId turn = eng::noTransition;

    /// Places the button by the ellipse from its angle.
    void place();
    double* property(std::string_view key) override;
};

class Dial : public eng::Group {
public:
    /// Buttons in list order (level mode, challenge, time attack).
    const std::vector<std::shared_ptr<DialButton>>& buttons() const { return buttons_; }
    /// The mode's title and second line under the dial, the two glows at the front and the
    /// invisible area that takes the drags.
    eng::Text& title() const { return *title_; }
    eng::Text& subTitle() const { return *sub_; }
    eng::Image& aura() const { return *aura_; }
    eng::Image& aura2() const { return *aura2_; }
    eng::Rect& touchArea() const { return *touchArea_; }

    /// Shows the mode's title and second line.
    void setText(const DialButton& button);
    /// Places every button and redraws them nearest-first (the front one on top).
    void layout();
    /// Turns the level button to its nearest slot and the others to the slots after it.
    void snap();
    /// Turns one button to slot k (0-based) in TURN_MS, closing the tap gate meanwhile.
    void rotateTo(DialButton& button, int slot);
    /// A tap on a button: refused while the gate is closed; the front one chooses its mode
    /// unless locked; a side one turns to the front.
    void tap(DialButton& button);
    /// True while any button turns.
    bool isTurning() const;

private:
    friend std::shared_ptr<Dial> create();
    void build();
    bool onTouch(const eng::TouchEvent& e);
    void turn(DialButton& button, double aim, bool single);
    void hideGlows();
    void fadeGlows(double alpha, double delayMs);
    bool lockedInFront() const;
    void choose(const DialButton& button);
    std::shared_ptr<eng::Text> title_, sub_;
    std::shared_ptr<eng::Image> aura_, aura2_;
    std::vector<std::shared_ptr<DialButton>> buttons_;
    std::shared_ptr<eng::Rect> touchArea_;
    double startX_ = 0;
    bool chosen_ = false;
};

/// Builds a dial at (160, 290) with fresh lock states, texts and best scores; the caller inserts
/// it. Level mode stands in front.
std::shared_ptr<Dial> create();

/// The tap gate shared by every dial: taps on dial buttons are refused while it is closed.
bool tapGateOpen();
/// Gate open, no per-frame update (for tests and a new engine).
void reset();

}  // namespace app::component::ui::rotationbtn
