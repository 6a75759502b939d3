#include "app/common/backkey.hpp"

#include "app/common/globals.hpp"
#include "app/common/panels.hpp"
#include "app/view/flow.hpp"
#include "app/view/names.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/native.hpp"
#include "eng/scene.hpp"

namespace app::common::backkey {

void onRelease() {
    if (app::view::flow::leaving()) return;  // the screen is on its way out
    auto& stack = globals().panelStack;
    if (!stack.empty()) {
        StackedPanel top = stack.back();
        if (top.fadeOut) top.fadeOut();
        removePanel(top.object.lock().get());
        return;
    }
    // A panel on top answers as its close button would, or keeps the key from the screen under it.
    if (panels::anyOpen()) {
        panels::backOnTop();
        return;
    }
    auto& engine = eng::current();
    const std::string scene = engine.scenes().getSceneName("current");
    if (scene == app::view::names::SELECT_STAGE) {
        eng::SceneOptions opts;
        opts.effect = "fade";
        opts.time = 0;
        app::view::flow::go(app::view::names::TOP, opts);
    } else if (scene == app::view::names::TOP) {
        engine.native().showAlert("ゲームの終了", "アプリを終了しますか？", {"はい", "いいえ"}, [](int index) {
            if (index == 1) eng::current().native().requestExit();
        });
    }
}

void listen() {
    eng::current().input().addKeyListener([](const eng::KeyEvent& e) {
        if (e.keyName != "back") return false;
        if (e.phase == eng::KeyPhase::up) onRelease();
        return true;  // never let the system act on it, in either phase
    });
}

}  // namespace app::common::backkey
