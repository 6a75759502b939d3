#pragma once
// Every scene of the game, registered under its module path.

namespace eng {
class SceneManager;
}

namespace app::view {

void registerScenes(eng::SceneManager& scenes);

}  // namespace app::view
