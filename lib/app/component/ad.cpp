#include "app/component/ad.hpp"

#include <memory>

#include "app/common/panels.hpp"
#include "app/component/panel/loading.hpp"
#include "app/model/bgm.hpp"
#include "app/model/se.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "eng/object.hpp"
#include "eng/trace.hpp"

namespace app::component::ad {
namespace {

struct State {
    std::function<void()> pending;
    std::weak_ptr<eng::Group> cover;
    bool waiting = false;   ///< a cover is up and the network has not answered
    bool currentBgm = false;  ///< music was on when the video was asked for
};

State& state() {
    static State s;
    return s;
}

void onAdEvent(const nlohmann::json& event) {
    State& s = state();
    eng::current().trace().emit("ad-event", {{"event", event}, {"waiting", s.waiting}});
    if (!s.waiting) return;
    s.waiting = false;
    if (auto cover = s.cover.lock()) cover->removeSelf();
    s.cover.reset();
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

void reset() { state() = State{}; }

void show(const std::function<void()>& callback) {
    if (callback) callback();
}

void showVideoReward(std::function<void()> callback) {
    eng::Native& native = eng::current().native();
    if (native.isSimulator()) {
        if (callback) callback();
        return;
    }
    ensureListener();
    State& s = state();
    s.pending = std::move(callback);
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
}

bool isWaiting() { return state().waiting; }

}  // namespace app::component::ad
