/*
 * Builds the level list and keeps it in step with a scroll bar. The bar and its two bus observers
 * are made once in create, while show replaces the list and the header at each entry. Scrolling
 * the list triggers SCROLL_VIEW, which moves the bar; SCROLL_BAR carries a fraction the other way
 * and scrolls the list. Both directions use a fraction from 0 to 1 of scrollRange.
 */
#include "app/view/selectstage.hpp"

#include <algorithm>

#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/component/ui/levelbtn.hpp"
#include "app/events.hpp"
#include "app/model/user.hpp"
#include "eng/engine.hpp"
#include "eng/timer.hpp"

namespace app::view::selectstage {

namespace levelbtn = app::component::ui::levelbtn;
using app::common::screen::getHeightDiffHalf;
using app::common::screen::getWidthDiffHalf;

namespace {
// The 480 units of the base area plus the extra strip above and below it.
double viewportHeight() { return 480 + 2 * getHeightDiffHalf(); }
}  // namespace

void SelectStage::create(eng::Group& view, const nlohmann::json&) {
    const auto& g = app::common::globals();
    auto bg = eng::newImage(view, "images/tafu/bg.jpg", g.centerX, g.centerY);
    bg->xScale = bg->yScale = 0.5;
    // The list itself is built at every entry (show), which follows at once.
    bar_ = component::ui::scrollbar::create(view, getHeightDiffHalf());
    auto& bus = eng::current().bus();
    onScrollView_ = bus.observe(app::events::SCROLL_VIEW, [this](const eng::Bus::Args& args) {
        bar_->setFraction(args.at(0).get<double>());
    });
    onScrollBar_ = bus.observe(app::events::SCROLL_BAR, [this](const eng::Bus::Args& args) {
        // The fraction is limited here because it sets both the bar and the list position.
        const double v = std::clamp(args.at(0).get<double>(), 0.0, 1.0);
        bar_->setFraction(v);
        // Content moves up as the list scrolls down, hence the minus: a range of 2000 and a
        // fraction of 0.25 give -500.
        if (scroll_ && scroll_->contentHeight() > 0) scroll_->scrollToPosition(-scrollRange() * v, 3);
    });
}

void SelectStage::show(eng::Phase phase, const nlohmann::json& params) {
    if (phase != eng::Phase::will) return;
    // Without a numeric level the one remembered from an earlier entry stays in force.
    if (params.is_object() && params.contains("level") && params["level"].is_number())
        fromLevel_ = std::clamp(params["level"].get<int>(), 1, levelbtn::SLOT_COUNT);
    buildList();
    if (header_.group) header_.group->removeSelf();
    header_ = buildHeader(view(), getHeightDiffHalf(), getWidthDiffHalf());
    // The header was just added on top, so the bar is raised above it again.
    view().toFront(bar_.get());
}

// The observers capture this, so they must be removed before the scene goes.
void SelectStage::destroy() {
    auto& bus = eng::current().bus();
    bus.stopObserving(onScrollView_);
    bus.stopObserving(onScrollBar_);
}

eng::Group& SelectStage::levelButton(int n) const {
    // Slot n is child n - 1, which holds only while buildList adds nothing but the buttons to this
    // layer, in order from 1.
    return static_cast<eng::Group&>(*listLayer_->child(n - 1));
}

// Content shorter than the viewport gives 0 instead of a negative range.
double SelectStage::scrollRange() const { return std::max(0.0, scroll_->contentHeight() - viewportHeight()); }

double SelectStage::scrollFraction() const {
    const double range = scrollRange();
    // The position runs from 0 down to -range. A range of 0 is answered first to avoid dividing by
    // it.
    return range > 0 ? std::clamp(scroll_->contentY() / -range, 0.0, 1.0) : 0.0;
}

void SelectStage::buildList() {
    const double h = getHeightDiffHalf();
    if (scroll_) scroll_->removeSelf();
    eng::ScrollViewOptions o;
    o.top = -h;
    o.width = 320;
    o.height = viewportHeight();
    o.scrollHeight = 2480;
    o.listener = [this](const eng::ScrollEvent&) {
        eng::current().bus().trigger(app::events::SCROLL_VIEW, {scrollFraction()});
    };
    scroll_ = std::make_shared<eng::ScrollView>(o);
    view().insert(2, scroll_);  // above the background, below the bar and the header

    listLayer_ = eng::newGroup(scroll_->content());
    listLayer_->x = app::common::globals().centerX;
    listLayer_->y = LIST_TOP;
    const int c = app::model::user::currentLevel();
    const bool isHard = app::common::globals().cache.isHard;
    for (int n = 1; n <= levelbtn::SLOT_COUNT; ++n) levelbtn::create(*listLayer_, n, c, isHard);

    // Room below level 1 so that even level 1 rests at the target height without over-scrolling.
    const double listBottom = LIST_TOP + levelbtn::position(1).y + (viewportHeight() - h - TARGET_SCREEN_Y);
    // An invisible 1 x 1 rectangle that extends the content. The room below level 1 comes to 64 +
    // h, because 480 + 2h - h - 416 = 64 + h.
    auto floor = eng::newRect(scroll_->content(), 0, listBottom - 0.5, 1, 1);
    floor->alpha = 0;

    // A named level wins over progress. The progress value can be one past the last counted level,
    // so it is held to the slots that exist.
    const int target = fromLevel_.value_or(std::min(c, levelbtn::SLOT_COUNT));
    // Solves -h + offset + LIST_TOP + y = TARGET_SCREEN_Y for the offset. With h = 0 and a button
    // at y = 1000 it is 416 - 60 - 1000 = -644.
    const double offset = -levelbtn::position(target).y + (TARGET_SCREEN_Y - LIST_TOP) + h;
    // Buttons near the top of the list cannot come down to the target height without
    // over-scrolling, so the offset stops at 0.
    scroll_->setContentOffset(0, std::clamp(offset, scroll_->minContentY(), 0.0));

    // Reports the position once after the list has settled, so the bar matches even if the player
    // has not scrolled.
    eng::current().timers().performWithDelay(
        600, [this](const eng::TimerEvent&) { eng::current().bus().trigger(app::events::SCROLL_VIEW, {scrollFraction()}); },
        1, scroll_);
}

std::unique_ptr<eng::Scene> create() { return std::make_unique<SelectStage>(); }

}  // namespace app::view::selectstage
