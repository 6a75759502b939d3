#include "app/view/scenes.hpp"

#include "app/view/names.hpp"
#include "app/view/placeholder.hpp"
#include "eng/scene.hpp"

namespace app::view {

void registerScenes(eng::SceneManager& scenes) {
    scenes.registerScene(names::TOP, [] { return makePlaceholderScene("トップ"); });
    scenes.registerScene(names::SELECT_STAGE, [] { return makePlaceholderScene("ステージせんたく"); });
    scenes.registerScene(names::STAGE, [] { return makePlaceholderScene("ステージ"); });
    scenes.registerScene(names::RESULT, [] { return makePlaceholderScene("けっか"); });
    scenes.registerScene(names::RESTART, [] { return makePlaceholderScene("リスタート"); });
}

}  // namespace app::view
