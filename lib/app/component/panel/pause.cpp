/*
 * Shows three buttons over a stopped play and turns each into a way out. create freezes the world
 * and pauses the block manager; thawOnce undoes both, either at the end of the fade or when the
 * panel is removed early. Continue only hides the panel, while retry and home first obtain a
 * departure from the flow, then hide with the watch cancelled and complete that departure towards
 * the next scene.
 */
#include "app/component/panel/pause.hpp"

#include "app/common/play_mode.hpp"
#include "app/view/flow.hpp"
#include "app/common/panels.hpp"
#include "app/component/ad.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/panel/pause_frame.hpp"
#include "app/common/globals.hpp"
#include "app/view/names.hpp"
#include "app/view/stage_links.hpp"
#include "eng/engine.hpp"
#include "eng/scene.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::pause {

namespace names = app::view::names;

void PausePanel::build() {
    std::weak_ptr<PausePanel> self = std::static_pointer_cast<PausePanel>(shared_from_this());
    // A tap while the panel is already closing does nothing.
    auto action = [self](void (*act)(PausePanel&)) {
        // Wraps a captureless lambda, passed as a plain function pointer, in a handler that looks
        // the panel up at the time of the tap. The weak pointer avoids a cycle, since the panel
        // owns the buttons that hold these handlers.
        return [self, act] {
            if (auto panel = self.lock(); panel && !panel->closing_) act(*panel);
        };
    };
    pause_frame::addBlocker(*this, pause_frame::BLOCKER_ALPHA);
    continue_ = pause_frame::addImageButton(*this, CONTINUE_IMAGE, 0, -50, action([](PausePanel& p) { p.hide(); }));
    retry_ = pause_frame::addImageButton(*this, RETRY_IMAGE, 0, 0, action([](PausePanel& p) { p.retry(); }));
    home_ = pause_frame::addImageButton(*this, HOME_IMAGE, 0, 50, action([](PausePanel& p) { p.home(); }));
}

void PausePanel::hide(bool cancelWatch) {
    if (closing_ || isRemoved()) return;
    closing_ = true;
    // Cancelled before the fade starts, so the watch is already dealt with when thawOnce calls
    // resumePlay.
    if (cancelWatch) block::manager::cancelTimer();
    eng::TransitionOptions fade;
    fade.time = CLOSE_FADE_MS;
    fade.onComplete = [](eng::DisplayObject& target) {
        static_cast<PausePanel&>(target).thawOnce();
        target.removeSelf();
    };
    eng::current().transitions().to(shared_from_this(), {{"alpha", 0}}, fade);
}

void PausePanel::retry() {
    // Asked for before anything changes: without a departure the method returns with the panel
    // still open and the play still paused.
    auto departure = app::view::flow::leave();
    if (!departure) return;
    hide(true);
    // The departure and the record are captured by value, because the callback may run after the
    // fade has removed the panel.
    app::component::ad::show([d = *departure, params = stageParams_] {
        app::view::flow::complete(d, names::RESTART, {"fade", RETRY_SCENE_FADE_MS, params});
    });
}

void PausePanel::home() {
    auto departure = app::view::flow::leave();
    if (!departure) return;
    hide(true);
    nlohmann::json params = nlohmann::json::object();
    // Only the level travels on: a record with level 3 and mode "level" gives {"level": 3} and
    // leads to the level select. A missing or null level leaves an empty object.
    if (auto level = stageParams_.find("level"); level != stageParams_.end() && !level->is_null())
        params["level"] = *level;
    const bool levelMode = isMode(stageParams_.value("mode", std::string()), PlayMode::level);
    app::view::flow::complete(*departure, levelMode ? names::SELECT_STAGE : names::TOP,
                              {"fade", HOME_SCENE_FADE_MS, params});
}

void PausePanel::thawOnce() {
    if (thawed_) return;
    thawed_ = true;
    pause_frame::thaw();
    block::manager::resumePlay();
}

void PausePanel::onRemoved() {
    // Thawing goes through the current engine, so it is skipped when there is none.
    if (eng::hasCurrent()) thawOnce();
    eng::Group::onRemoved();
}

std::shared_ptr<PausePanel> create(eng::Group& group, const nlohmann::json& stageParams) {
    auto panel = std::make_shared<PausePanel>(stageParams);
    const auto& g = app::common::globals();
    panel->x = g.centerX;
    panel->y = g.centerY;
    panel->name = "pause-panel";
    panel->build();
    group.insert(panel);
    // The panel's own fade starts later than this, so it is not among the transitions paused here.
    pause_frame::freeze();
    block::manager::pausePlay();
    std::weak_ptr<PausePanel> weak = panel;
    app::common::panels::opened(panel, "pause", [weak] {
        if (auto p = weak.lock()) p->hide();  // as つづける
    });
    return panel;
}

void linkStage(app::view::stage::Links& links) {
    links.openPausePanel = [](eng::Group& view, const nlohmann::json& record) {
        create(view, record);
    };
}

}  // namespace app::component::panel::pause
