/*
 * Builds an overlay of a veil, text box, narrator, arrow and finger, and walks it through a list
 * of steps. nextStep() drives it all: it sets up one page and registers one bus observer, whose
 * event calls nextStep() again. Pages without a trigger of their own get that event from
 * waitForTap(), which turns a tap into TUTORIAL_OK. Past the last step the panel destroys itself
 * before the task chain goes on. init() must run before play(), since the steps use the pieces it
 * creates. Timer and bus callbacks hold the panel weakly and check isRemoved() before acting.
 */
#include "app/component/panel/tutorial.hpp"

#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/maskgenerator.hpp"
#include "app/component/effect/piston.hpp"
#include "app/events.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/trace.hpp"

namespace app::component::panel::tutorial {

namespace {
constexpr double textX = -270, textY = 325;
constexpr double boxY = 363, witchY = 330, arrowY = 416;

eng::Engine& engine() { return eng::current(); }

// Returns the object it placed, so that init() can create, position, insert and store a piece in
// one statement.
template <class T>
std::shared_ptr<T> placed(eng::Group& parent, std::shared_ptr<T> object, double x, double y, double scale = 1) {
    object->x = x;
    object->y = y;
    object->xScale = object->yScale = scale;
    parent.insert(object);
    return object;
}

// A rectangle that swallows every touch and tap that reaches it.
std::shared_ptr<eng::Rect> blocker(double w, double h) {
    auto rect = std::make_shared<eng::Rect>(w, h);
    rect->isHitTestable = true;
    rect->addTouchListener([](const eng::TouchEvent&) { return true; });
    rect->addTapListener([](const eng::TapEvent&) { return true; });
    return rect;
}
}  // namespace

// shared_from_this() needs a panel already owned by a shared_ptr, so this cannot be called from a
// constructor.
std::weak_ptr<TutorialPanel> TutorialPanel::weakSelf() {
    return std::static_pointer_cast<TutorialPanel>(shared_from_this());
}

void TutorialPanel::init() {
    eng::Group& b = body();
    // Insertion order is stacking order: the veil goes in first and lies beneath the other pieces,
    // the tap layer goes in last and covers them. The page text and the finger join later, on
    // first use.
    maskBody = placed(b, blocker(contentWidth * 4, contentHeight * 3), 0, 0);
    maskBody->setFillColor(1, 1, 1);
    maskBody->alpha = 0.6;
    textBox = placed(b, std::make_shared<eng::Image>("images/tafu/panel/textbox.png", 631, 207), 0, boxY);
    witch = placed(b, std::make_shared<eng::Image>("images/tafu/face/risu2.png"), 200, witchY, 0.8);
    witchTimer = effect::piston::run(witch, 0, 0.001, 0, -0.01);
    okTriangle = placed(b, std::make_shared<eng::Image>("images/tafu/panel/arrow.png", 45, 26), 120, arrowY, 0.8);
    touchLayer = placed(b, std::make_shared<eng::Rect>(contentWidth * 2, contentHeight * 2), 0, 0);
    touchLayer->alpha = 0;
    // The layer is transparent, so it has to be made hit-testable explicitly or it would receive
    // no taps.
    touchLayer->isHitTestable = true;
    hideCurtain();
    b.x = b.y = 0;
    // Positions inside the body are halved on screen: the text box at y 363 sits 181.5 content
    // units below the centre.
    b.xScale = b.yScale = BODY_SCALE;
}

void TutorialPanel::play(const app::model::tutorial::Tutorial& tutorial, uncle::UnclePtr chain) {
    // The steps are copied, so the panel does not depend on the caller's tutorial while it plays.
    steps_ = tutorial.step;
    chain_ = std::move(chain);
    stepCount_ = 0;
    nextStep();
}

void TutorialPanel::nextStep() {
    ++stepCount_;
    // The previous page's observer goes first; left in place, a repeat of its event would skip a
    // page. Handle 0 stands for no observer.
    engine().bus().stopObserving(observation_);
    observation_ = 0;
    // The counter is 1-based and already raised: with three steps the fourth call finds 4 > 3 and
    // ends the tutorial. An empty list ends on the first call.
    if (stepCount_ > static_cast<int>(steps_.size())) {
        engine().trace().emit("tutorial", {{"step", "end"}});
        // The chain is copied to a local because destroy() removes the panel, and the next task
        // must start only after that.
        auto chain = chain_;
        destroy();
        if (chain) chain->NEXT()();
        return;
    }
    const auto& step = steps_[static_cast<size_t>(stepCount_ - 1)];
    engine().trace().emit("tutorial", {{"step", stepCount_}});

    // A step without text passes an empty string rather than an absent one, because setText()
    // ignores an absent text and the previous page's words would stay in the box.
    setText(step.text ? *step.text : std::string());
    if (step.text)
        showTextBox();
    else
        hideTextBox();

    if (step.maskInfo) {
        maskBody->alpha = 0.3;
        setWindow(*step.maskInfo);
        setFingers(*step.maskInfo);
    } else {
        // The veil turns invisible here, but setWindow({}) leaves it hit-testable and without
        // holes, so it still keeps touches from the screen below.
        maskBody->alpha = 0;
        hideFinger();
        setWindow({});
    }

    // The previous page's tap listener is removed here, and the zero lets waitForTap() add a new
    // one.
    if (okTapListener_) touchLayer->removeTapListener(okTapListener_);
    okTapListener_ = 0;
    auto weak = weakSelf();
    auto advance = [weak](const eng::Bus::Args&) {
        if (auto self = weak.lock(); self && !self->isRemoved()) self->nextStep();
    };
    // A step with its own trigger waits for that bus event and gets no tap listener.
    // hideOKTriangle() must come after showTextBox(), which makes the arrow opaque.
    if (step.nextTrigger) {
        observation_ = engine().bus().observe(*step.nextTrigger, advance);
        hideOKTriangle();
    } else {
        observation_ = engine().bus().observe(app::events::TUTORIAL_OK, advance);
        showOKTriangle();
        waitForTap();
    }

    // An absent position means the bottom of the screen, "middle" the middle, and any other value
    // the top. This follows setText(), which puts the text back at its unshifted height.
    if (!step.position)
        setLowerPosition();
    else if (*step.position == "middle")
        setMiddlePosition();
    else
        setUpperPosition();
    if (!step.actor || *step.actor == "pipopan") witch->alpha = 1;
}

// The tap that ended the previous page must not end this one too.
void TutorialPanel::waitForTap() {
    // The step number is kept so that a timer outliving its page does nothing: if page 2 has
    // become page 3 within the delay, 2 != 3 and no listener is added.
    const int step = stepCount_;
    auto weak = weakSelf();
    engine().timers().performWithDelay(
        OK_DELAY_MS,
        [weak, step](const eng::TimerEvent&) {
            auto self = weak.lock();
            if (!self || self->isRemoved() || self->stepCount_ != step || self->okTapListener_) return;
            self->okTapListener_ = self->touchLayer->addTapListener([](const eng::TapEvent&) {
                // The tap does not call nextStep() itself; it goes through the bus to the observer
                // nextStep() registered for this page.
                eng::current().bus().trigger(app::events::TUTORIAL_OK);
                return true;
            });
        },
        1, shared_from_this());
}

// Stops the repeating timers, the narrator's bob and the observer before the base class's
// destory() takes the panel away. A timer still pending from waitForTap() is harmless, as its
// callback returns for a removed panel.
void TutorialPanel::destroy() {
    auto& timers = engine().timers();
    timers.cancel(fingerTimer);
    timers.cancel(triangleTimerId);
    if (witchTimer) timers.cancel(witchTimer->timer);
    fingerTimer = triangleTimerId = eng::noTimer;
    engine().bus().stopObserving(observation_);
    observation_ = 0;
    destory();
}

void TutorialPanel::setText(const std::optional<std::string>& text) {
    if (!text) return;
    // The text object is created with the first page and reused by later ones.
    if (!titleText) {
        ui::textbox::Options o;
        o.align = "left";
        o.size = 28;
        o.font = "HiraKakuProN-W6";
        titleText = ui::textbox::create(o, &body());
    }
    // A fade still running from the previous page would go on changing the alpha that is reset
    // here.
    engine().transitions().cancelAllOf(titleText.get());
    titleText->alpha = 0;
    titleText->setText(text);
    titleText->x = textX;  // the box's lines hang from its left edge
    titleText->y = textY;
    eng::TransitionOptions fade;
    fade.time = 800;
    engine().transitions().to(titleText, {{"alpha", 1}}, fade);
}

void TutorialPanel::showTextBox() {
    textBox->alpha = okTriangle->alpha = 1;
    if (titleText) titleText->alpha = 1;
}

void TutorialPanel::hideTextBox() {
    textBox->alpha = okTriangle->alpha = 0;
    if (titleText) {
        // Without the cancel a running fade would bring the hidden text back.
        engine().transitions().cancelAllOf(titleText.get());
        titleText->alpha = 0;
    }
}

void TutorialPanel::setWindow(const std::vector<Hole>& holes) {
    // The old mask is dropped first, so an empty list or a failed generation below never leaves
    // the previous page's holes in the veil.
    if (mask) {
        maskBody->setMask(nullptr);
        mask = nullptr;
    }
    maskBody->isVisible = true;
    maskBody->isHitTestable = true;
    if (holes.empty()) return;
    mask = app::common::maskgenerator::generate(holes);
    if (!mask) {
        // Without its holes the veil would lock the player out: let everything through instead.
        eng::logLine("tutorial", "no mask for the veil; leaving the screen open");
        maskBody->isVisible = false;
        maskBody->isHitTestable = false;
        return;
    }
    // The picture is in device pixels; the body's half scale is undone by the factor 2.
    mask->maskScaleX = mask->maskScaleY = 2 / engine().screen().scale;
    maskBody->setMask(mask);
}

void TutorialPanel::setFinger(double bodyX, double bodyY) {
    auto& tweens = engine().transitions();
    if (!finger) finger = placed(body(), std::make_shared<eng::Image>("images/tafu/panel/finger.png", 100, 118), 0, 0);
    // setFinger() and hideFinger() share this one tween reference, so showing and hiding cancel
    // each other instead of competing for the finger's alpha.
    tweens.cancel(tweenReference);
    finger->x = bodyX;
    finger->y = bodyY;
    finger->alpha = 0;
    finger->xScale = finger->yScale = 1.5;
    eng::TransitionOptions o;
    o.time = 1000;
    o.easing = eng::easing::outQuad;
    tweenReference = tweens.to(finger, {{"alpha", 1}, {"xScale", 1}, {"yScale", 1}}, o);
}

void TutorialPanel::setFingers(const std::vector<Hole>& holes) {
    engine().timers().cancel(fingerTimer);
    fingerTimer = eng::noTimer;
    if (holes.empty()) return;
    auto weak = weakSelf();
    // The counter is shared because the callback's own captures are const; it carries the position
    // in the list from one tick to the next. The first press comes 1000 ms after the page appears.
    auto counter = std::make_shared<size_t>(0);
    fingerTimer = engine().timers().performWithDelay(
        1000,
        [weak, holes, counter](const eng::TimerEvent&) {
            auto self = weak.lock();
            if (!self || self->isRemoved()) return;
            const Hole& h = holes[*counter % holes.size()];
            // Holes are in content units from the screen's corner. Subtracting half the screen and
            // doubling gives body units, and 60 shifts the finger right and down of the hole. A
            // hole 100 units right of the centre gives x = 100 * 2 + 60 = 260.
            self->setFinger((h.x - contentWidth * 0.5) * 2 + 60, (h.y - contentHeight * 0.5) * 2 + 60);
            ++*counter;
        },
        0, shared_from_this());
}

void TutorialPanel::hideFinger() {
    engine().timers().cancel(fingerTimer);
    fingerTimer = eng::noTimer;
    if (!finger) return;
    engine().transitions().cancel(tweenReference);
    eng::TransitionOptions o;
    o.time = 500;
    tweenReference = engine().transitions().to(finger, {{"alpha", 0}}, o);
}

void TutorialPanel::showOKTriangle() {
    // Two OK pages in a row keep the running blink; a second timer would toggle the same alpha
    // against the first.
    if (engine().timers().isActive(triangleTimerId)) return;
    std::weak_ptr<eng::Image> arrow = okTriangle;
    triangleTimerId = engine().timers().performWithDelay(
        250,
        [arrow](const eng::TimerEvent&) {
            if (auto a = arrow.lock()) a->alpha = a->alpha > 0 ? 0 : 1;
        },
        0, okTriangle);
}

void TutorialPanel::hideOKTriangle() {
    // The timer stops before the alpha is cleared, otherwise its next tick would show the arrow
    // again.
    engine().timers().cancel(triangleTimerId);
    triangleTimerId = eng::noTimer;
    okTriangle->alpha = 0;
}

// Moves the text box, the page text, the narrator and the arrow by `shift` and restarts the
// narrator's bob from its new place.
void TutorialPanel::placeAt(double shift, double ky, double vy) {
    // The old bob must end before the narrator moves, or two of them would drive the same picture.
    // With the middle shift of -300 the box goes from 363 to 63 and the narrator from 330 to 30.
    if (witchTimer) effect::piston::stop(*witchTimer);
    textBox->y = boxY + shift;
    if (titleText) titleText->y = textY + shift;
    witch->y = witchY + shift;
    okTriangle->y = arrowY + shift;
    witchTimer = effect::piston::run(witch, 0, ky, 0, vy);
}

void TutorialPanel::setLowerPosition() { placeAt(0, 0.01, -0.5); }
void TutorialPanel::setMiddlePosition() { placeAt(-300, 0.01, -1.5); }
void TutorialPanel::setUpperPosition() { placeAt(-600, 0.001, -0.5); }

std::shared_ptr<TutorialPanel> showById(uncle::UnclePtr chain, int id) {
    auto panel = base::create<TutorialPanel>();
    const auto& g = app::common::globals();
    panel->x = g.centerX;
    panel->y = g.centerY;
    panel->init();
    // The lookup comes after init(), so an unknown id has a panel to tear down; it is destroyed
    // before show() and without being reported as opened.
    const auto* tutorial = app::model::tutorial::getById(id);
    if (!tutorial) {
        panel->destroy();
        if (chain) chain->NEXT()();
        return nullptr;
    }
    panel->show();
    app::common::panels::opened(panel, "tutorial");
    // Playing comes last because a tutorial with no steps destroys the panel inside this call; the
    // pointer returned then refers to a removed panel.
    panel->play(*tutorial, std::move(chain));
    return panel;
}

}  // namespace app::component::panel::tutorial
