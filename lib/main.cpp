/*
 * Brings a new engine from nothing to its first scene. Settings come first, then models, scenes
 * and globals, and last a one-step task chain that picks the stage or the top screen. The loading
 * panel is put up before the chain runs and taken down as soon as the scene change has been
 * requested. A failure reported to the chain shows an alert, whose answer either reruns the chain
 * or enters the scene without it.
 */
#include "main.hpp"

#include <memory>

#include "app/common/backkey.hpp"
#include "app/common/focus.hpp"
#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/common/settings.hpp"
#include "app/component/ad.hpp"
#include "app/component/panel/continue.hpp"
#include "app/component/panel/loading.hpp"
#include "app/component/panel/tutorial.hpp"
#include "app/component/panel/pause.hpp"
#include "app/component/panel/success.hpp"
#include "app/datasource/local.hpp"
#include "app/model/bgm.hpp"
#include "app/model/notify.hpp"
#include "app/model/se.hpp"
#include "app/model/session.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/scenes.hpp"
#include "app/view/stage_links.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/scene.hpp"
#include "eng/timer.hpp"
#include "uncle.hpp"
#include "game.hpp"

namespace game {
namespace {

using app::common::globals;
namespace names = app::view::names;

void removeLoading() {
    // The globals hold the panel only weakly, so it may already be gone; the reset makes a second
    // call do nothing.
    if (auto loading = globals().loading.lock()) loading->removeSelf();
    globals().loading.reset();
}

void sendLogin() {
    auto& native = eng::current().native();
    native.analyticsLog(native.deviceName(), "login", "", 1);
}

nlohmann::json firstPlay() { return {{"mode", "level"}, {"level", 1}}; }

/// Enters the first scene: level 1 in the stage until the first tutorial has been read, the top
/// screen afterwards. The Android wait lets the splash settle before the heavy stage is built.
void enterFirstScene(bool allowAndroidWait, const std::function<void()>& then) {
    auto& engine = eng::current();
    eng::SceneOptions opts;
    opts.effect = "fade";
    opts.time = 300;
    // Both branches pass these parameters on; the top screen ignores them.
    opts.params = firstPlay();
    if (!app::model::tutorial::isRead("stage1")) {
        const double wait = allowAndroidWait && engine.native().platform() == "android" ? 2000 : 0;
        // Captures by value, because the timer fires after the locals here are gone. A wait of 0
        // still goes through the timer.
        engine.timers().performWithDelay(wait, [opts, then](const eng::TimerEvent&) {
            eng::current().scenes().gotoScene(names::STAGE, opts);
            removeLoading();
            if (then) then();
        });
    } else {
        // This branch runs at once, inside start(), so whatever a scene relies on has to be ready
        // before the chain is run.
        engine.scenes().gotoScene(names::TOP, opts);
        removeLoading();
        if (then) then();
    }
}

void runStartupChain();

/// Nothing in the chain fails today; a future download step would report here. The first failure
/// retries the whole chain, a later one falls back to entering the first scene anyway.
struct Startup {
    // Kept in the game's state because each retry builds a new chain, which could not remember the
    // count itself.
    int retries = 0;
};

void onStartupError(uncle::Uncle&, const uncle::Values&) {
    // Nothing goes on until the alert is answered. The button index is ignored, as there is only
    // one button.
    eng::current().native().showAlert("エラー", "通信に失敗しました。ネットワーク環境を確認してください。", {"OK"},
                                      [](int) {
                                          // Compares the old value and then raises it: the first
                                          // failure sees 0 and retries, the second sees 1 and
                                          // falls through to the first scene.
                                          if (game::part<Startup>().retries++ == 0) {
                                              runStartupChain();
                                              return;
                                          }
                                          auto& native = eng::current().native();
                                          native.analyticsLog(native.deviceName(), "error", "download", 1);
                                          // No continuation is passed, since this entry happens
                                          // outside the chain.
                                          enterFirstScene(false, nullptr);
                                          sendLogin();
                                      });
}

void runStartupChain() {
    auto chain = uncle::Uncle::create();
    chain->firstDo([](uncle::Uncle& c, const uncle::Values&) {
              // The step has already left the queue when it runs, so with no step behind it NEXT()
              // gives an empty continuation. A step added with andThen would start from here, once
              // the scene has been requested.
              enterFirstScene(true, [next = c.NEXT()] { next(); });
              // Does not wait for the scene: when the stage is entered by timer, the login is sent
              // while that timer is pending.
              sendLogin();
          })
        .onError(onStartupError);
    chain->run();
}

// What the stage opens: this game's panels, capture and progress bar.
app::view::stage::Links stageLinks() {
    // Starting from the full traced set keeps every link callable, even one that no panel replaces
    // below.
    auto links = app::view::stage::tracedLinks();
    app::component::panel::pause::linkStage(links);
    app::component::panel::success::linkStage(links);
    app::component::panel::tutorial::linkStage(links);
    return links;
}

void setGlobals(eng::Engine& engine) {
    auto& g = globals();
    const eng::Screen& s = engine.screen();
    g.loading.reset();
    g.DEBUG = false;
    g.deviceW = g.screenW = s.visibleWidth();
    g.deviceH = g.screenH = s.visibleHeight();
    // Taken from the fixed content size, not the visible size, so the centre is the same on every
    // screen shape.
    g.centerX = eng::Screen::contentWidth / 2;
    g.centerY = eng::Screen::contentHeight / 2;
    g.domain = app::common::settings::get().domain;
    // The cache is made once per game and survives a later call, unlike the transition list, which
    // is emptied each time.
    if (!g.cacheCreated) {
        g.cache = app::common::Cache{};
        g.cacheCreated = true;
    }
    g.transList.clear();
}

}  // namespace

void start(eng::Engine& engine, const LaunchOptions& options) {
    const auto settingsFile =
        options.settingsPath.empty() ? engine.config().assetDir / "config" / "settings.json" : options.settingsPath;
    // A settings file that fails to load is logged and does not stop the start-up.
    if (auto error = app::common::settings::load(settingsFile)) eng::logLine("startup", *error + "; using the built-in settings");

    // Models that act when loaded: the database, the device id, the sound switches.
    if (options.inMemoryDatabase) app::datasource::local::loadInMemory();
    app::datasource::local::load();
    engine.whenBackgrounded([] { app::datasource::local::checkpoint(); });
    app::model::session::load();
    app::model::bgm::load();
    app::model::se::load();
    // Scenes must be registered before the chain asks for one by name.
    app::view::registerScenes(engine.scenes(), stageLinks());
    app::component::ad::load();
    app::component::panel::continue_::install();

    // Needs the loaded settings for the domain. It also resets the loading handle, so it must stay
    // ahead of the line that creates the panel; otherwise removeLoading could not find it.
    setGlobals(engine);
    app::common::screen::reset();
    auto& native = engine.native();
    // Comes before the chain, whose step already logs the login.
    native.analyticsInit(app::common::settings::get().analyticsTrackingId, globals().DEBUG);
    app::model::user::init();
    native.setStatusBarHidden(true);
    app::model::notify::setLocalNotification();
    globals().loading = app::component::panel::loading::create(true);
    globals().panelStack.clear();
    app::common::backkey::listen();
    app::common::focus::listen();
    runStartupChain();
    app::model::bgm::play("main", 0.3);
}

}  // namespace game
