#pragma once
// Scenes are addressed by their module path.

namespace app::view::names {
inline constexpr const char* TOP = "lib/app/view/top";
inline constexpr const char* SELECT_STAGE = "lib/app/view/selectstage";
inline constexpr const char* STAGE = "lib/app/view/stage";
inline constexpr const char* RESULT = "lib/app/view/result";
inline constexpr const char* RESTART = "lib/app/view/restart";
}  // namespace app::view::names
