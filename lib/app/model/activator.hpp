#pragma once
// Timed flags: a key of the key-value store holding the moment (seconds since the epoch) until
// which the flag is active.
#include <string>

namespace app::model::activator {

inline constexpr const char* AD_BONUS = "ad-bonus";

/// Makes the flag active for the next `duration` seconds (from the game clock).
void set(const std::string& key = AD_BONUS, long long duration = 14400);
/// True while the stored moment lies after now; false when absent, unreadable or past.
bool isActive(const std::string& key = AD_BONUS);
/// Ends the "ad-bonus" flag now.
void disable();

}  // namespace app::model::activator
