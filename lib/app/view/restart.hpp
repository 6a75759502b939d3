#pragma once
// An empty scene that re-enters the stage with the parameters it was given: the pause panel's
// retry passes through it so the stage is entered afresh.
#include <memory>

#include "eng/scene.hpp"

namespace app::view::restart {

/// Delay between the scene coming on screen and the stage being asked for.
inline constexpr double FORWARD_DELAY_MS = 30;
inline constexpr double STAGE_FADE_MS = 170;

class RestartScene : public eng::Scene {
public:
    /// did: 30 ms later, enters the stage with a 170 ms fade and the parameters of this entry.
    void show(eng::Phase phase, const nlohmann::json& params) override;
};

std::unique_ptr<eng::Scene> create();

}  // namespace app::view::restart
