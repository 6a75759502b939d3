#pragma once
// What must hold after every frame of a run, judged from the game's trace (JSON lines in frame
// order): one table of named checks over a small model of the game's state.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace monkey {

struct Breach {
    std::string invariant;  ///< the name of the check that failed
    long long frame = 0;
    std::string detail;
};

/// The first breach in a run's trace, or none.
std::optional<Breach> judge(const std::vector<nlohmann::json>& trace);

/// The names of the checks, in the order they are made.
std::vector<std::string> invariantNames();

}  // namespace monkey
