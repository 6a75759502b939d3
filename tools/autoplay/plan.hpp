#pragma once
// What the bot is asked to play: "level:1-200", "level-hard:5", "level:1-3,7", "timeattack",
// "timeattack:3" (three plays), "challenge".
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

struct PlaySpec {
    std::string mode;          ///< "level", "timeattack" or "challenge"
    std::optional<int> level;  ///< mode "level" only
    bool isHard = false;
    bool operator==(const PlaySpec&) const = default;
};

struct PlanParse {
    std::vector<PlaySpec> plays;
    std::string error;  ///< one line; empty when the text was good
};

/// Reads MODE[:WHICH]. Levels must lie in 1..levelCount; ranges run upwards; plays of the other
/// modes are counted from 1.
PlanParse parsePlan(const std::string& text, int levelCount);

}  // namespace autoplay
