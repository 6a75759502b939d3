#pragma once
// The login against the game server.
#include "uncle.hpp"

namespace app::model::server::user {

/// Chain step: POST "/user/login" with "test" 1 and, once the server has assigned one, "uuid" =
/// the stored server uuid. An answer with a "user" object makes it the cache's user and stores
/// its "uuid"; an answer without one changes nothing. Resumes chain with the answer; failures
/// reach chain's error handler.
void login(uncle::Uncle& chain, const uncle::Values& values);

}  // namespace app::model::server::user
