#pragma once
// The game's single door to advertising.
#include <functional>

namespace app::component::ad {

/// Marks where a finished or abandoned play hands over to another scene: shows nothing and runs
/// the callback, when one is given, before returning.
void show(const std::function<void()>& callback);

}  // namespace app::component::ad
