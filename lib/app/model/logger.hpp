#pragma once
// Usage events for the analytics service. The category of every event is the device's name.
#include <optional>
#include <string>

namespace app::model::logger {

/// Sends one event, unless the game runs in debug mode (globals DEBUG).
void log(const std::string& action, const std::string& label, long long value = 1);
/// Sends a play event with the label of playLabel and value 1, in debug mode too.
void logPlay(const std::string& action, const std::string& mode, std::optional<int> level = std::nullopt,
             bool isHard = false);
/// The mode, the level when given, then "hard" when hard: level12, level12hard, timeattack.
std::string playLabel(const std::string& mode, std::optional<int> level = std::nullopt, bool isHard = false);

}  // namespace app::model::logger
