#pragma once
// One scene change at a time. A screen that starts to leave (a button that slides the header away
// first, the dial's fly-out, a panel's fade) says so here; from then on until the next screen is
// entered its buttons, its list and the back key do nothing (a cover on top swallows touches),
// and a second change is refused.
#include <optional>
#include <string>

#include "eng/scene.hpp"

namespace app::view::flow {

/// A screen's departure, handed back when it goes.
struct Departure {
    unsigned entry = 0;  ///< the visit of the screen that is leaving
};

/// True from a departure (or while a scene change is under way) until the next screen is entered.
bool leaving();
/// Starts the current screen's departure; nothing (and no departure) when one has already started.
std::optional<Departure> leave();
/// Changes scene for a departure, unless the screen was left in another way meanwhile.
void complete(const Departure& departure, const std::string& scene, eng::SceneOptions options);
/// leave and complete at once; false when refused.
bool go(const std::string& scene, eng::SceneOptions options);

}  // namespace app::view::flow
