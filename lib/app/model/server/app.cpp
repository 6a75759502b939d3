/*
 * Asks the game server how it regards this build and keeps the status from the reply in the cache.
 * version runs the request and applyStatus as a nested chain. applyStatus ends with NEXT in each
 * case, so a reply without a usable status does not hold up the caller. isAm later reads the
 * cached status.
 */
#include "app/model/server/app.hpp"

#include "app/common/globals.hpp"
#include "app/common/settings.hpp"
#include "app/model/server.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"

namespace app::model::server::app {
namespace {

using ::app::common::globals;

void applyStatus(uncle::Uncle& chain, const uncle::Values& values) {
    const nlohmann::json answer = values.empty() ? nlohmann::json() : values.front();
    if (answer.is_object()) {
        auto status = answer.find("status");
        // A status sent as the text "3" or as 3.0 is passed over, and the cached one stays as it
        // was.
        if (status != answer.end() && status->is_number_integer()) {
            globals().cache.app.status = status->get<int>();
            if (globals().cache.app.status == STATUS_APPLEMODE) {
                globals().domain = ::app::common::settings::get().reviewDomain;
                eng::logLine("server", "store-review mode: requests now go to the review server");
            }
        }
    }
    chain.NEXT()(values);
}

}  // namespace

void version(uncle::Uncle& chain, const uncle::Values&) {
    const bool apple = eng::current().native().isIOS();
    const nlohmann::json params = {
        {"api_version", APP_VERSION}, {"ios_version", apple ? 1 : 0}, {"aos_version", apple ? 0 : 1}};
    // params is copied into the step, because the step can run after version has returned, for
    // example on a retry.
    runNested(chain, {[params](uncle::Uncle& c, const uncle::Values&) { request("/app/version", "GET", c, params); },
                      applyStatus});
}

bool isAm() { return globals().cache.app.status == STATUS_APPLEMODE; }

}  // namespace app::model::server::app
