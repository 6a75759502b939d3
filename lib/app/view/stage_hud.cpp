/*
 * Builds the display objects of one play's interface layer and changes them as the play goes on.
 * The mode decides which parts exist: a clock and progress bar, or a score, with stars in one mode
 * only. Parts a mode lacks stay null, so the methods test a pointer before using it. Positions are
 * partly shifted by h, half the screen's height difference, to follow the screen's margin.
 */
#include "app/view/stage_hud.hpp"

#include "app/common/globals.hpp"
#include "app/common/play_mode.hpp"
#include "app/common/screen.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/transition.hpp"

namespace app::view::stage {
namespace {

constexpr double kStarDim = 0.3;

// The texts of the display are placed by their top-left corner.
void pinTopLeft(eng::DisplayObject& text) {
    text.anchorX = 0;
    text.anchorY = 0;
}

eng::TextStyle hudStyle() {
    eng::TextStyle style;
    style.font = "cinecaption";
    style.size = 20;
    style.color = {0.2, 0.2, 0.2, 1};
    style.width = 200;
    style.align = eng::TextAlign::left;
    return style;
}

std::shared_ptr<eng::Image> newPauseButton(eng::Group& layer, double h, std::function<void()> onPause) {
    auto button = eng::newImage(layer, "images/tafu/block/pause_button.png", 280, 40 - h);
    button->xScale = button->yScale = 0.6;
    button->name = "pause";
    button->addTapListener([onPause = std::move(onPause)](const eng::TapEvent&) {
        if (onPause) onPause();
        return true;
    });
    return button;
}

std::array<std::shared_ptr<eng::Image>, 3> newStars(eng::Group& layer, double h) {
    std::array<std::shared_ptr<eng::Image>, 3> stars;
    for (int i = 1; i <= 3; ++i) {
        // The middle star sits at x 160 and the others 38 to each side: 122, 160 and 198.
        auto star = eng::newImage(layer, "images/tafu/block/star.png", (i - 2) * 38 + 160, 24 - h);
        star->xScale = star->yScale = 0.5;
        star->alpha = kStarDim;
        star->name = "star" + std::to_string(i);
        stars[static_cast<size_t>(i - 1)] = star;
    }
    return stars;
}

}  // namespace

Hud buildHud(eng::Group& view, const std::string& mode,
             const std::function<ProgressBarHandle(eng::Group&)>& createProgressBar, std::function<void()> onPause) {
    const double h = app::common::screen::getHeightDiffHalf();
    const auto& g = app::common::globals();
    Hud hud;
    hud.layer = eng::newGroup(view);
    hud.layer->name = "interface";
    const bool clock = isMode(mode, PlayMode::timeattack);
    const double textX = clock ? 70 : 120, textY = clock ? 60 : 60 - h;
    // The clock starts with the same text formatClock gives for 0, so nothing jumps when ticking
    // begins.
    const char* first = clock ? "00:00:00" : "0";
    eng::TextStyle pale = hudStyle();
    pale.color = {1, 1, 1, 0.9};
    // The shadow is made before the main text so that the dark digits are drawn over it.
    hud.shadow = eng::newText(*hud.layer, first, textX + 1, textY + 1, pale);
    hud.shadow->name = "shadow";
    pinTopLeft(*hud.shadow);
    auto text = eng::newText(*hud.layer, first, textX, textY, hudStyle());
    text->name = clock ? "clock" : "score";
    pinTopLeft(*text);
    (clock ? hud.clock : hud.score) = text;
    hud.pauseButton = newPauseButton(*hud.layer, h, std::move(onPause));
    if (isMode(mode, PlayMode::timeattack)) {
        hud.progressBar = createProgressBar(*hud.layer);
        // A handle without a view is accepted and simply not placed.
        if (hud.progressBar.view) {
            hud.progressBar.view->x = g.centerX;
            hud.progressBar.view->y = 30 - h / 2;
        }
    }
    if (isMode(mode, PlayMode::level)) hud.stars = newStars(*hud.layer, h);
    // The cover is made last so that it lies over the rest of the layer; at alpha 0 it stays
    // invisible until a fade raises it.
    hud.white = eng::newRect(*hud.layer, g.centerX, g.centerY, app::common::screen::coverWidth(),
                             app::common::screen::coverHeight());
    hud.white->setFillColor(1, 1, 1);
    hud.white->alpha = 0;
    hud.white->name = "white";
    return hud;
}

void Hud::setScore(const std::string& text) {
    if (score) score->setText(text);
    if (shadow) shadow->setText(text);
}

void Hud::lightStars(int n) {
    // An n of 0 or less lights nothing, and one above 3 stops at the third star. Lit stars are
    // never dimmed here.
    for (int i = 0; i < n && i < 3; ++i) {
        auto& star = stars[static_cast<size_t>(i)];
        // Alpha doubles as the lit mark. With n = 2 and star 1 already lit, only star 2 grows.
        if (!star || star->alpha >= 1) continue;
        eng::TransitionOptions opts;
        opts.time = 200;
        opts.easing = eng::easing::outBack;
        eng::current().transitions().to(star, {{"xScale", 0.6}, {"yScale", 0.6}}, opts);
        // Set at once rather than faded, so another call within the 200 ms does not start the
        // growth again.
        star->alpha = 1;
    }
}

void Hud::showPauseButton(bool shown) {
    if (pauseButton) pauseButton->alpha = shown ? 1 : 0;
}

void Hud::showPenalty() {
    if (!layer || layer->isRemoved()) return;
    eng::TextStyle style = hudStyle();
    style.width = 0;
    style.color = {1, 0, 0, 1};
    // Each call makes its own text, so penalties close together overlap instead of replacing one
    // another.
    auto text = eng::newText(*layer, "+10秒", 140, 62, style);
    pinTopLeft(*text);
    text->name = "penalty";
    eng::TransitionOptions opts;
    opts.time = 1000;
    opts.easing = eng::easing::inCubic;
    // The text removes itself once faded; otherwise invisible ones would pile up in the layer
    // until it goes.
    opts.onComplete = [](eng::DisplayObject& obj) { obj.removeSelf(); };
    eng::current().transitions().to(text, {{"y", 52}, {"alpha", 0}}, opts);
}

}  // namespace app::view::stage
