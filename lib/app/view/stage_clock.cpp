/*
 * Measures elapsed time as the engine's current time minus a stored start, and writes it into one
 * or two texts on a repeating timer. Each tick recomputes the whole difference, so a late tick
 * loses no time. The texts are held weakly, so the clock does not keep them alive.
 */
#include "app/view/stage_clock.hpp"

#include <cmath>
#include <cstdio>

#include "eng/engine.hpp"

namespace app::view::stage {

std::string formatClock(double elapsed) {
    // The negated test also turns NaN into 0. As an example, 6123.7 gives 1 minute, 61 % 60 = 1
    // second and 23 hundredths: "01:01:23".
    if (!(elapsed > 0)) elapsed = 0;
    const long long whole = static_cast<long long>(std::floor(elapsed));
    const long long minutes = whole / 6000;
    const long long seconds = (whole / 100) % 60;
    const long long hundredths = static_cast<long long>(std::floor(std::fmod(elapsed, 100.0)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", minutes, seconds, hundredths);
    return buf;
}

Clock::~Clock() {
    if (eng::hasCurrent()) stop();
}

void Clock::start(std::shared_ptr<eng::Text> text, std::function<bool()> started, std::shared_ptr<eng::Text> shadow) {
    stop();
    text_ = text;
    shadow_ = shadow;
    started_ = std::move(started);
    startMs_ = eng::current().now();
    elapsed_ = 0;
    timer_ = eng::current().timers().performWithDelay(TICK_MS, [this](const eng::TimerEvent&) { tick(); }, 0, text);
}

void Clock::stop() {
    if (timer_ != eng::noTimer) eng::current().timers().cancel(timer_);
    timer_ = eng::noTimer;
    // elapsed_ is left alone, so the last time can still be read after a stop.
    startMs_ = 0;
}

void Clock::pause() {
    if (timer_ != eng::noTimer) eng::current().timers().pause(timer_);
}

bool Clock::running() const { return timer_ != eng::noTimer && eng::current().timers().isActive(timer_); }

void Clock::tick() {
    const double now = eng::current().now();
    if (!started_ || !started_()) {
        // Moving the start also discards a penalty added before started() turns true.
        startMs_ = now;
        return;
    }
    elapsed_ = (now - startMs_) / 10;
    const std::string shown = formatClock(elapsed_);
    if (auto text = text_.lock()) text->setText(shown);
    if (auto shadow = shadow_.lock()) shadow->setText(shown);
}

}  // namespace app::view::stage
