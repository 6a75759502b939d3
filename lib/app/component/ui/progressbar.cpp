/*
 * Draws a fraction as a filled picture shifted behind a mask and a face moving along it. Both
 * positions come from the same clamped fraction, so they stay in step whether set at once or by
 * transition. Each update first cancels the moves still running.
 */
#include "app/component/ui/progressbar.hpp"

#include <algorithm>

#include "app/model/character.hpp"
#include "app/model/user.hpp"
#include "eng/engine.hpp"

namespace app::component::ui::progressbar {
namespace {

constexpr const char* BACK_BAR = "images/tafu/block/scrollbar/backbar.png";
constexpr const char* FILLED_BAR = "images/tafu/block/scrollbar/progress-bar.png";
constexpr const char* BAR_MASK = "images/tafu/block/scrollbar/bar-mask.png";

std::string faceImage(int characterId) {
    const auto* character = app::model::character::find(characterId);
    // An unknown id falls back to character 1, which must therefore exist in the list.
    if (!character) character = app::model::character::find(1);
    return character->imgPath;
}

// At a quarter, the mask offset is -336 * 0.75 = -252 and the face stands at -84 + 42 = -42.
double maskXFor(double f) { return EMPTY_MASK_X * (1 - f); }
double faceXFor(double f) { return FACE_START_X + FACE_TRAVEL * f; }

}  // namespace

std::vector<std::string> pictures(int characterId) { return {BACK_BAR, FILLED_BAR, faceImage(characterId)}; }

ProgressBar::ProgressBar() {
    back_ = std::make_shared<eng::Image>(BACK_BAR);
    back_->xScale = 0.47;
    back_->yScale = 0.4;
    insert(back_);

    bar_ = std::make_shared<eng::Image>(FILLED_BAR);
    bar_->xScale = 0.5;
    bar_->yScale = 0.4;
    // If the mask picture does not load, the bar stays unmasked and looks full; the updates below
    // test for the mask and then move just the face.
    if (auto mask = eng::loadMask(BAR_MASK)) {
        bar_->setMask(mask);
        mask->maskX = EMPTY_MASK_X;
    }
    insert(bar_);

    face_ = std::make_shared<eng::Image>(faceImage(app::model::user::currentChar()));
    face_->x = FACE_START_X;
    face_->xScale = face_->yScale = 0.1;
    insert(face_);
}

void ProgressBar::stopMoves() {
    auto& transitions = eng::current().transitions();
    transitions.cancel(barMove_);
    transitions.cancel(faceMove_);
    barMove_ = faceMove_ = eng::noTransition;
}

void ProgressBar::progress(double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    // A smooth move still running would overwrite the position set here on its next frame.
    stopMoves();
    if (auto* mask = bar_->mask()) mask->maskX = maskXFor(f);
    face_->x = faceXFor(f);
}

void ProgressBar::progressSmooth(double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    stopMoves();
    auto& transitions = eng::current().transitions();
    eng::TransitionOptions opts;
    opts.time = SMOOTH_MS;
    // The transition animates the offset through the image that carries the mask, so it is started
    // only when there is one.
    if (bar_->mask()) barMove_ = transitions.to(bar_, {{"maskX", maskXFor(f)}}, opts);
    faceMove_ = transitions.to(face_, {{"x", faceXFor(f)}}, opts);
}

std::shared_ptr<ProgressBar> create(eng::Group& parent) {
    auto bar = std::make_shared<ProgressBar>();
    parent.insert(bar);
    return bar;
}

}  // namespace app::component::ui::progressbar
