#pragma once
// Every scene of the game, registered under its module path.

namespace eng {
class SceneManager;
}

namespace app::view {

namespace stage {
struct Links;
}

/// Registers every scene; the stages it makes are built with `stageLinks`.
void registerScenes(eng::SceneManager& scenes, const stage::Links& stageLinks);

}  // namespace app::view
