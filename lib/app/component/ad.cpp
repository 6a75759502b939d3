#include "app/component/ad.hpp"

#include <memory>

#include "app/common/panels.hpp"
#include "app/component/panel/loading.hpp"
#include "app/model/bgm.hpp"
#include "app/model/se.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "eng/object.hpp"
#include "eng/timer.hpp"
#include "eng/trace.hpp"
#include "game.hpp"

namespace app::component::ad {
namespace {

struct State {
    std::function<void()> pending;
    std::function<void()> declined;  ///< runs when the network stays silent too long
    std::weak_ptr<eng::Group> cover;
    bool waiting = false;   ///< a cover is up and the network has not answered
    bool currentBgm = false;  ///< music was on when the video was asked for
};

State& state() { return game::part<State>(); }

// The wait is over (a report or the time-out): the cover goes.
void endWait() {
    State& s = state();
    s.waiting = false;
    if (auto cover = s.cover.lock()) cover->removeSelf();
    s.cover.reset();
}

void onTimeout() {
    State& s = state();
    if (!s.waiting) return;
    eng::current().trace().emit("ad-timeout", nlohmann::json::object());
    endWait();
    s.pending = nullptr;
    auto declined = std::move(s.declined);
    s.declined = nullptr;
    if (declined) declined();
    if (s.currentBgm) app::model::bgm::play("main");
}

void onAdEvent(const nlohmann::json& event) {
    State& s = state();
    eng::current().trace().emit("ad-event", {{"event", event}, {"waiting", s.waiting}});
    if (!s.waiting) return;
    endWait();
    s.declined = nullptr;
    if (s.pending) {
        auto callback = std::move(s.pending);
        s.pending = nullptr;
        callback();
    }
    // The switch was left alone during the video; play() still honours it.
    if (s.currentBgm) app::model::bgm::play("main");
}

// The listener belongs to one engine's native layer; a fresh engine needs it again.
void ensureListener() {
    eng::Native& native = eng::current().native();
    if (native.isSimulator() || native.adsInitialised()) return;
    native.initAds(onAdEvent);
}

}  // namespace

void load() { ensureListener(); }

void reset() {
    if (game::running()) state() = State{};
}

void show(const std::function<void()>& callback) {
    if (callback) callback();
}

void showVideoReward(std::function<void()> callback, std::function<void()> onSilence) {
    eng::Native& native = eng::current().native();
    if (native.isSimulator()) {
        if (callback) callback();
        return;
    }
    ensureListener();
    State& s = state();
    s.pending = std::move(callback);
    s.declined = std::move(onSilence);
    if (auto old = s.cover.lock()) old->removeSelf();
    auto cover = app::component::panel::loading::create(false);
    app::common::panels::opened(cover, "loading");  // the back key waits with the player
    s.cover = cover;
    s.waiting = true;
    s.currentBgm = app::model::bgm::isEnable();
    app::model::se::aseOff();
    // Silent, not switched off: writing the switch would lose the setting if the process ended now.
    app::model::bgm::stop("main");
    native.showRewardedVideo("interstitial");
    // The cover owns the time-out: a report that lifts it first cancels the wait's end.
    eng::current().timers().performWithDelay(VIDEO_TIMEOUT_MS, [](const eng::TimerEvent&) { onTimeout(); }, 1, cover);
}

bool isWaiting() { return state().waiting; }

}  // namespace app::component::ad
