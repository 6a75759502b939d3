#include "app/component/ui/rotationbtn.hpp"

#include <algorithm>
#include <cmath>

#include "app/common/play_mode.hpp"
#include "app/view/flow.hpp"
#include "app/common/globals.hpp"
#include "app/component/effect/fan.hpp"
#include "app/component/effect/pulse.hpp"
#include "app/component/ui/observe.hpp"
#include "app/events.hpp"
#include "app/model/se.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/scene.hpp"
#include "eng/timer.hpp"
#include "game.hpp"

namespace app::component::ui::rotationbtn {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2 * std::numbers::pi;

// The gate and the per-frame update belong to the module, not to one dial.
struct State {
    bool gateOpen = true;
    eng::TimerId update = eng::noTimer;
    const eng::Engine* engine = nullptr;  // the engine whose timer `update` names
};
State& state() { return game::part<State>(); }

void stopUpdate() {
    auto& s = state();
    if (s.update != eng::noTimer && eng::hasCurrent() && &eng::current() == s.engine) eng::current().timers().cancel(s.update);
    s.update = eng::noTimer;
}

// Every frame: place the buttons from their angles; ends once nothing turns any more.
void startUpdate(const std::shared_ptr<Dial>& dial) {
    stopUpdate();
    auto& s = state();
    s.engine = &eng::current();
    s.update = eng::current().timers().performWithDelay(
        1,
        [weak = std::weak_ptr<Dial>(dial)](const eng::TimerEvent& ev) {
            auto d = weak.lock();
            if (d && !d->isRemoved()) d->layout();
            if (d && !d->isRemoved() && d->isTurning()) return;
            eng::current().timers().cancel(ev.id);
            if (state().update == ev.id) state().update = eng::noTimer;
        },
        0);
}

void setGateLater(bool open, double ms) {
    eng::current().timers().performWithDelay(ms, [open](const eng::TimerEvent&) { state().gateOpen = open; });
}

void remember(eng::TransitionId id) {
    auto& list = app::common::globals().transList;
    auto& transitions = eng::current().transitions();
    std::erase_if(list, [&](eng::TransitionId t) { return !transitions.isActive(t); });
    list.push_back(id);
}

bool isWholeTurn(double rad) { return std::abs(std::remainder(rad, twoPi)) < 1e-9; }

bool inFront(double rad) {
    const double a = normalise(rad);
    return a <= 0.1 || a > 6.28;
}

eng::TextStyle textStyle(double size) {
    eng::TextStyle s;
    s.font = "HiraMaruPro-W4";
    s.size = size;
    s.width = 250;
    s.align = eng::TextAlign::center;
    s.color = {0.1, 0.1, 0.1, 1};
    return s;
}

// The nearest slot to an angle in [0, 2 pi); the first in slot order on a tie.
int nearestSlot(double theta) {
    int best = 0;
    double bestDistance = 1e300;
    for (int k = 0; k < 3; ++k) {
        const double d = std::abs(SLOTS[k] - theta);
        const double circular = std::min(d, twoPi - d);
        if (circular < bestDistance) best = k, bestDistance = circular;
    }
    return best;
}

// The slot's angle, or one turn further when that is the shorter way from theta.
double aimFor(int slot, double theta) {
    double aim = SLOTS[slot];
    if (std::abs(aim - theta) > std::abs(aim + twoPi - theta)) aim += twoPi;
    return aim;
}

}  // namespace

// A radius of 118 keeps the side buttons whole inside a 320-unit wide screen.
Placement placement(double rad) {
    return {118 * std::sin(rad), 40 * std::cos(rad), ((std::cos(rad) + 1) * 0.25 + 1) * 0.25};
}

double normalise(double rad) {
    double a = std::fmod(rad, twoPi);
    if (a < 0) a += twoPi;
    return a >= twoPi ? 0 : a;
}

bool tapGateOpen() { return state().gateOpen; }

void reset() {
    if (!game::running()) return;
    stopUpdate();
    state() = State{};
}

// ---------------------------------------------------------------------------------------------

DialButton::DialButton(const Entry& e, int list, bool isLocked)
    : eng::Image(e.image), entry(e), id(e.id), listId(list), locked(isLocked) {}

void DialButton::place() {
    const auto p = placement(rad);
    x = p.x;
    y = p.y;
    xScale = yScale = p.scale;
}

double* DialButton::property(std::string_view key) {
    if (key == "rad") return &rad;
    return eng::Image::property(key);
}

// ---------------------------------------------------------------------------------------------

void Dial::setText(const DialButton& button) {
    title_->setText(button.entry.title);
    sub_->setText(subText(button.entry));
    title_->isVisible = sub_->isVisible = true;
}

void Dial::layout() {
    std::vector<DialButton*> order;
    for (auto& b : buttons_) {
        b->place();
        order.push_back(b.get());
    }
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->y < b->y; });
    for (auto* b : order) toFront(b);
    toFront(touchArea_.get());
}

bool Dial::isTurning() const {
    auto& transitions = eng::current().transitions();
    return std::any_of(buttons_.begin(), buttons_.end(), [&](auto& b) { return transitions.isActive(b->turn); });
}

void Dial::hideGlows() {
    for (auto* glow : {aura_.get(), aura2_.get()}) {
        eng::current().transitions().cancelAllOf(glow);
        glow->alpha = 0;
    }
}

void Dial::fadeGlows(double alpha, double delayMs) {
    for (auto& glow : {aura_, aura2_}) {
        eng::current().transitions().cancelAllOf(glow.get());
        eng::TransitionOptions o;
        o.time = 200;
        o.delay = delayMs;
        remember(eng::current().transitions().to(glow, {{"alpha", alpha}}, o));
    }
}

bool Dial::lockedInFront() const {
    return std::any_of(buttons_.begin(), buttons_.end(), [](auto& b) { return b->locked && inFront(b->toRad); });
}

void Dial::turn(DialButton& button, double aim, bool single) {
    auto& transitions = eng::current().transitions();
    transitions.cancel(button.turn);
    button.toRad = aim;
    if (single) {
        if (button.id == 1) hideGlows();
        setGateLater(false, 1);
    }
    eng::TransitionOptions o;
    o.time = TURN_MS;
    o.easing = eng::easing::outExpo;
    o.onComplete = [aim, single](eng::DisplayObject& obj) {
        auto& b = static_cast<DialButton&>(obj);
        auto* dial = dynamic_cast<Dial*>(b.parent());
        if (!dial) return;
        if (isWholeTurn(aim)) dial->setText(b);
        if (single) {
            // A locked mode in front keeps its glows off, whatever turned last.
            if (b.id == 1) dial->fadeGlows(dial->lockedInFront() ? 0 : 1, 0);
            eng::current().bus().trigger(app::events::UP_BUTTON);
            setGateLater(true, 2);
        }
        dial->layout();
    };
    button.turn = transitions.to(std::static_pointer_cast<DialButton>(button.shared_from_this()), {{"rad", aim}}, o);
    remember(button.turn);
    if (state().update == eng::noTimer) startUpdate(std::static_pointer_cast<Dial>(shared_from_this()));
}

void Dial::rotateTo(DialButton& button, int slot) {
    const double theta = normalise(button.rad);
    button.rad = theta;
    double aim = aimFor(slot, theta);
    if (std::abs(theta) < 0.2 && aim > pi) aim -= twoPi;  // from the front to the far slot: backwards
    turn(button, aim, true);
}

void Dial::snap() {
    auto& level = *buttons_[0];
    const double theta = normalise(level.rad);
    level.rad = theta;
    const int slot = nearestSlot(theta);
    turn(level, aimFor(slot, theta), false);
    rotateTo(*buttons_[1], (slot + 1) % 3);
    rotateTo(*buttons_[2], (slot + 2) % 3);
    eng::current().timers().performWithDelay(
        TURN_MS,
        [this](const eng::TimerEvent&) {
            if (lockedInFront()) fadeGlows(0, 1);
        },
        1, weak_from_this());
}

void Dial::choose(const DialButton& button) {
    auto departure = app::view::flow::leave();  // the fly-out is the top screen leaving
    if (!departure) return;
    chosen_ = true;
    auto& engine = eng::current();
    engine.bus().trigger(app::events::SELECT_MODE);
    engine.timers().performWithDelay(10, [](const eng::TimerEvent&) { eng::current().bus().trigger(app::events::UP_BUTTON); });
    if (isMode(button.entry.mode, PlayMode::level)) app::model::tutorial::markRead("top");
    eng::SceneOptions opts;
    opts.effect = "fade";
    opts.time = 0;
    opts.params = sceneParams(button.entry);
    engine.scenes().announce(button.entry.scene, opts.params);
    engine.timers().performWithDelay(800, [d = *departure, scene = std::string(button.entry.scene), opts](const eng::TimerEvent&) {
        app::view::flow::complete(d, scene, opts);
    });
    app::model::se::play("poiin");
}

void Dial::tap(DialButton& button) {
    if (!state().gateOpen || chosen_) return;
    const double x = std::floor(button.x);
    if (x >= -5 && x <= 5) {
        if (!button.locked) choose(button);
        return;
    }
    app::model::se::play("sui");
    eng::current().bus().trigger(app::events::UP_CENTER);
    title_->isVisible = sub_->isVisible = false;
    const int t = button.id + 1;
    for (int i = 1; i <= 3; ++i) rotateTo(*buttons_[i - 1], (t + i - 2) % 3);
    eng::current().timers().performWithDelay(10, [this](const eng::TimerEvent&) { hideGlows(); }, 1, weak_from_this());
}

bool Dial::onTouch(const eng::TouchEvent& e) {
    auto& engine = eng::current();
    auto& input = engine.input();
    if (e.phase == eng::TouchPhase::began) {
        auto& list = app::common::globals().transList;
        engine.transitions().cancel(list);
        list.clear();
        startX_ = e.x;
        input.setFocus(touchArea_.get(), e.id);
        for (auto& b : buttons_) b->originRad = b->rad;
        hideGlows();
        engine.bus().trigger(app::events::UP_CENTER);
        return true;
    }
    if (input.focus(e.id) != touchArea_.get()) return false;
    if (e.phase == eng::TouchPhase::moved) {
        hideGlows();
        for (auto& b : buttons_) b->rad = b->originRad - (startX_ - e.x) * pi / 320;
        layout();
        return true;
    }
    input.setFocus(nullptr, e.id);
    startUpdate(std::static_pointer_cast<Dial>(shared_from_this()));
    snap();
    return true;
}

void Dial::build() {
    title_ = eng::newText(*this, "", 0, 104, textStyle(16));
    sub_ = eng::newText(*this, "", 0, 120, textStyle(14));

    aura_ = eng::newImage(*this, "images/tafu/block/aura.png", 0, 40);
    aura_->xScale = aura_->yScale = 0.9;
    effect::fan::run(aura_, 2);
    effect::pulse::run(aura_, 0.005, 0.996);
    aura2_ = eng::newImage(*this, "images/tafu/block/aura.png", 0, 40);
    aura2_->xScale = aura2_->yScale = 0.85;
    effect::fan::run(aura2_, 1.2);

    const int c = app::model::user::currentLevel();
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_shared<DialButton>(LIST[i], i + 1, isLocked(LIST[i], c));
        insert(b);
        b->rad = b->toRad = SLOTS[i];
        b->alpha = b->locked ? 0.5 : 1;
        b->place();
        b->addTapListener([this, raw = b.get()](const eng::TapEvent&) {
            tap(*raw);
            return true;
        });
        buttons_.push_back(b);
    }
    setText(*buttons_[0]);

    touchArea_ = eng::newRect(*this, 0, -40, 320, 200);
    touchArea_->alpha = 0;
    touchArea_->isHitTestable = true;
    touchArea_->addTouchListener([this](const eng::TouchEvent& e) { return onTouch(e); });
    layout();
}

std::shared_ptr<Dial> create() {
    // A new dial has nothing turning: whatever the last one left behind does not hold its taps.
    stopUpdate();
    state().gateOpen = true;
    auto dial = std::make_shared<Dial>();
    dial->x = eng::Screen::contentWidth / 2;
    dial->y = 290;
    dial->build();
    return dial;
}

}  // namespace app::component::ui::rotationbtn
