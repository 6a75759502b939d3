#pragma once
// A plain scene for screens whose real scene is not in the game yet: the background and a title,
// so that every flow can enter it and tests can see it was entered.
#include <memory>
#include <string>

#include "eng/scene.hpp"

namespace app::view {

std::unique_ptr<eng::Scene> makePlaceholderScene(std::string title);

}  // namespace app::view
