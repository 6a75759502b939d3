/*
 * Logs the player in at the game server and keeps what comes back. login nests two steps: the
 * request, then keepUser, which puts the user record in the cache and its uuid in the session. The
 * next login sends that uuid along, so the two functions are linked through the session.
 */
#include "app/model/server/user.hpp"

#include "app/common/globals.hpp"
#include "app/model/server.hpp"
#include "app/model/session.hpp"

namespace app::model::server::user {
namespace {

void keepUser(uncle::Uncle& chain, const uncle::Values& values) {
    const nlohmann::json answer = values.empty() ? nlohmann::json() : values.front();
    if (answer.is_object()) {
        auto found = answer.find("user");
        if (found != answer.end() && found->is_object()) {
            ::app::common::globals().cache.user = *found;
            auto uuid = found->find("uuid");
            // An empty uuid is not stored, because it would replace the known one and the next
            // login would then send none.
            if (uuid != found->end() && uuid->is_string() && !uuid->get<std::string>().empty())
                session::storeServerUUId(uuid->get<std::string>());
        }
    }
    chain.NEXT()(values);
}

}  // namespace

void login(uncle::Uncle& chain, const uncle::Values&) {
    runNested(chain, {[](uncle::Uncle& c, const uncle::Values&) {
                          nlohmann::json params = {{"test", 1}};
                          // Read inside the step, so a repeated attempt sends the uuid known by
                          // then.
                          const std::string& known = session::get().serverUuid;
                          if (!known.empty()) params["uuid"] = known;
                          request("/user/login", "POST", c, params);
                      },
                      keepUser});
}

}  // namespace app::model::server::user
