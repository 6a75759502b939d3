/*
 * Runs a timed offer over a frozen stage: a countdown of growing digits set against two buttons,
 * one that declines and one that asks for a rewarded video. create builds and inserts the panel,
 * freezes the world and then starts the count; declining, a finished count and both outcomes of
 * the video request end in hide, whose fade thaws the world and removes the panel. Two flags steer
 * what happens between: retry ends the count once the video is chosen, and closing_ lets the close
 * start only once.
 */
#include "app/component/panel/continue.hpp"

#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/roundednumber.hpp"
#include "app/component/ad.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/effect/swing.hpp"
#include "app/component/panel/pause_frame.hpp"
#include "app/events.hpp"
#include "eng/audio.hpp"
#include "eng/bus.hpp"
#include "eng/engine.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::continue_ {

namespace roundednumber = app::common::roundednumber;

void ContinuePanel::build() {
    // Weak, because the panel owns the buttons and a strong pointer in their handlers would form a
    // cycle. shared_from_this needs an owning shared_ptr, so this work cannot move into the
    // constructor.
    std::weak_ptr<ContinuePanel> self = std::static_pointer_cast<ContinuePanel>(shared_from_this());
    pause_frame::addBlocker(*this, pause_frame::BLOCKER_ALPHA);
    auto label = eng::newImage(*this, LABEL_IMAGE, 0, -90);
    label->xScale = label->yScale = 0.5;
    decline_ = pause_frame::addImageButton(*this, DECLINE_IMAGE, -80, 90, [self] {
        if (auto panel = self.lock()) panel->hide();
    });
    video_ = pause_frame::addImageButton(*this, VIDEO_IMAGE, 80, 90, [self] {
        if (auto panel = self.lock()) panel->chooseVideo();
    });
}

// Chains through digitDone: each digit, once grown, is removed and passes on n - 1, so 5, 4, 3, 2,
// 1 at 1000 ms each fill five seconds before 0 arrives and hides the panel.
void ContinuePanel::countdown(int n) {
    if (isRemoved() || closing_) return;
    auto digit = roundednumber::create(*this, n, roundednumber::Colour::pink);
    digit_ = digit;
    digitNumber_ = n;
    auto wobble = app::component::effect::swing::run(digit, 500, 0, 8);
    eng::TransitionOptions grow;
    grow.time = DIGIT_MS;
    std::weak_ptr<ContinuePanel> self = std::static_pointer_cast<ContinuePanel>(shared_from_this());
    grow.onComplete = [self, n, wobble](eng::DisplayObject& target) {
        if (wobble) app::component::effect::swing::stop(*wobble);
        target.removeSelf();
        if (auto panel = self.lock()) panel->digitDone(n - 1);
    };
    eng::current().transitions().to(digit, {{"xScale", DIGIT_SCALE}, {"yScale", DIGIT_SCALE}}, grow);
}

void ContinuePanel::digitDone(int n) {
    digitNumber_ = 0;
    // A digit on show when the video is chosen still finishes growing; the chain then ends here.
    if (isRemoved() || retry || closing_) return;
    if (n <= 0) hide();
    else countdown(n);
}

void ContinuePanel::hide() {
    if (isRemoved() || closing_) return;
    closing_ = true;
    // The watch runs again from the start of the fade, while the world stays frozen until its end
    // 300 ms later.
    eng::current().timers().resume(watch_);
    eng::TransitionOptions fade;
    fade.time = CLOSE_FADE_MS;
    fade.onComplete = [](eng::DisplayObject& target) {
        static_cast<ContinuePanel&>(target).thawOnce();
        target.removeSelf();
    };
    eng::current().transitions().to(shared_from_this(), {{"alpha", 0}}, fade);
}

void ContinuePanel::chooseVideo() {
    if (retry || closing_ || isRemoved()) return;
    // Set before the request goes out, so that digitDone and a second tap already see the choice
    // while the video is pending.
    retry = true;
    eng::current().audio().setVolume(VIDEO_VOLUME);
    std::weak_ptr<ContinuePanel> self = std::static_pointer_cast<ContinuePanel>(shared_from_this());
    app::component::ad::showVideoReward(
        [self] {
            if (auto panel = self.lock()) panel->hide();
            // Outside the panel check, so the event and the volume reset happen even if the panel
            // has gone by then.
            eng::current().bus().trigger(app::events::COMPLETE_VIDEO);
            eng::current().audio().setVolume(1);
        },
        [self] {  // no video came: declined, as とじる
            eng::current().audio().setVolume(1);
            if (auto panel = self.lock()) panel->hide();
        });
}

void ContinuePanel::thawOnce() {
    if (thawed_) return;
    thawed_ = true;
    pause_frame::thaw();
}

void ContinuePanel::onRemoved() {
    if (eng::hasCurrent()) thawOnce();
    eng::Group::onRemoved();
}

std::shared_ptr<ContinuePanel> create(const CreateArgs& args) {
    auto panel = std::make_shared<ContinuePanel>(args.level, args.mode, args.timerId);
    const auto& g = app::common::globals();
    panel->x = g.centerX;
    panel->y = g.centerY;
    panel->name = "continue-panel";
    panel->build();
    args.group.insert(panel);
    // Must come before countdown: freeze pauses the running transitions, so a digit started
    // earlier would stand still and the count would never advance.
    pause_frame::freeze();
    std::weak_ptr<ContinuePanel> weak = panel;
    app::common::panels::opened(panel, "continue", [weak] {
        if (auto p = weak.lock(); p && !p->retry) p->hide();  // as とじる; a video on its way is not declined
    });
    panel->countdown(COUNT_FROM);
    return panel;
}

void install() {
    block::manager::setContinueOffer([](eng::Group& group, int level, std::string mode, eng::TimerId watch) {
        create({group, level, std::move(mode), watch});
    });
}

}  // namespace app::component::panel::continue_
