/*
 * Compares a stored deadline with the clock at each query, so no timer runs and an expired key
 * simply stays in the store.
 */
#include "app/model/activator.hpp"

#include "app/common/time.hpp"
#include "app/model/kvstrage.hpp"

namespace app::model::activator {

namespace kv = app::model::kvstrage;
namespace time = app::common::time;

void set(const std::string& key, long long duration) { kv::set(key, time::now() + duration); }

bool isActive(const std::string& key) {
    auto until = kv::toNumber(kv::get(key));
    return until && *until > static_cast<double>(time::now());
}

// The present moment is enough to end the flag, since isActive() asks for a strictly later one.
void disable() { kv::set(AD_BONUS, time::now()); }

}  // namespace app::model::activator
