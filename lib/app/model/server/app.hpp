#pragma once
// The app-version check against the game server.
#include "uncle.hpp"

namespace app::model::server::app {

inline constexpr int APP_VERSION = 102;  ///< this build's own version number
inline constexpr int STATUS_NORMAL = 0;
inline constexpr int STATUS_MAINTENANCE = 1;
inline constexpr int STATUS_UPGRADE = 2;
inline constexpr int STATUS_APPLEMODE = 3;  ///< store-review mode

/// Chain step: GET "/app/version" with "api_version" 102 and "ios_version"/"aos_version" 1/0
/// (Apple) or 0/1 (elsewhere). An integer "status" of the answer becomes the cache's app status;
/// status 3 moves every later request to the review server. Resumes chain with the answer;
/// failures reach chain's error handler.
void version(uncle::Uncle& chain, const uncle::Values& values);
/// True when the cache's app status is store-review mode.
bool isAm();

}  // namespace app::model::server::app
