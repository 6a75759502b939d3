#include "app/view/scenes.hpp"

#include "app/view/names.hpp"
#include "app/view/placeholder.hpp"
#include "app/view/restart.hpp"
#include "app/view/result.hpp"
#include "app/view/stage.hpp"
#include "eng/scene.hpp"

namespace app::view {

void registerScenes(eng::SceneManager& scenes) {
    scenes.registerScene(names::TOP, [] { return makePlaceholderScene("トップ"); });
    scenes.registerScene(names::SELECT_STAGE, [] { return makePlaceholderScene("ステージせんたく"); });
    scenes.registerScene(names::STAGE, stage::create);
    scenes.registerScene(names::RESULT, result::create);
    scenes.registerScene(names::RESTART, restart::create);
}

}  // namespace app::view
