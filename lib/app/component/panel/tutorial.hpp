#pragma once
// The tutorial panel: plays a tutorial step by step over the current screen. A narrator with a
// text box turns pages on taps; a veil with holes leaves one spot to touch and a finger points at
// it; a step ends on a tap or on a bus event, and after the last one the panel removes itself and
// the task chain it was given goes on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/component/effect/handle.hpp"
#include "app/component/panel/base.hpp"
#include "app/component/ui/textbox.hpp"
#include "app/model/tutorial.hpp"
#include "eng/bus.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"
#include "uncle.hpp"

namespace app::view::stage {
struct Links;
}

namespace app::component::panel::tutorial {

using Hole = app::model::tutorial::Hole;

class TutorialPanel : public base::Panel {
public:
    /// Body units are twice content units, measured from the screen's centre.
    static constexpr double BODY_SCALE = 0.5;
    /// A page's OK tap counts only this long after the page appeared.
    static constexpr double OK_DELAY_MS = 100;

    /// Builds the veil, the text box, the narrator (bobbing), the OK arrow and the tap layer into
    /// the body; hides the curtain; body at the origin at half scale.
    void init() override;
    /// Plays the steps of the tutorial, then continues the chain (when there is one).
    void play(const app::model::tutorial::Tutorial& tutorial, uncle::UnclePtr chain);
    /// Stops the timers and observers and removes the panel.
    void destroy();

    /// Shows the page text, fading it in over 800 ms; nothing for an absent text.
    void setText(const std::optional<std::string>& text);
    void showTextBox();
    void hideTextBox();
    /// Cuts the holes into the veil (none: a veil without holes).
    void setWindow(const std::vector<Hole>& holes);
    /// Presses the finger in at a body point, fading in while it shrinks to its size.
    void setFinger(double bodyX, double bodyY);
    /// Every 1000 ms the finger presses in at the next hole, in turn.
    void setFingers(const std::vector<Hole>& holes);
    void hideFinger();
    /// Blinks the OK arrow every 250 ms / stops it and hides the arrow.
    void showOKTriangle();
    void hideOKTriangle();
    void setLowerPosition();
    void setMiddlePosition();
    void setUpperPosition();

    /// The 1-based step now showing (0 before the first).
    int currentStep() const { return stepCount_; }

    // The pieces, for the step player and for tests.
    std::shared_ptr<eng::Rect> maskBody;
    std::shared_ptr<eng::Image> textBox;
    std::shared_ptr<eng::Image> witch;
    std::shared_ptr<eng::Image> okTriangle;
    std::shared_ptr<eng::Rect> touchLayer;
    std::shared_ptr<ui::textbox::TextBox> titleText;
    std::shared_ptr<eng::Image> finger;
    std::optional<effect::Handle> witchTimer;
    eng::TimerId fingerTimer = eng::noTimer;
    eng::TimerId triangleTimerId = eng::noTimer;
    eng::TransitionId tweenReference = eng::noTransition;
    std::shared_ptr<eng::Mask> mask;

private:
    void nextStep();
    void waitForTap();
    void placeAt(double shift, double ky, double vy);
    std::weak_ptr<TutorialPanel> weakSelf();
    std::vector<app::model::tutorial::Step> steps_;
    uncle::UnclePtr chain_;
    int stepCount_ = 0;
    eng::Bus::Handle observation_ = 0;
    int okTapListener_ = 0;
};

/// Shows tutorial `id` over the current screen and, once it has ended, continues the chain with
/// its next step. An id without content continues the chain at once (and returns nullptr).
std::shared_ptr<TutorialPanel> showById(uncle::UnclePtr chain, int id);

/// Makes a stage built with `links` show tutorial 1 (its trace line kept).
void linkStage(app::view::stage::Links& links);

}  // namespace app::component::panel::tutorial
