#pragma once
// The rank letter of a time-attack or challenge result: "s" (best), "a" or "b".
#include <optional>
#include <string>

namespace app::model::rank {

/// The rank of the mode's score; nothing for a mode without ranks (the level mode).
std::optional<std::string> getRank(const std::string& mode, long long score);
/// A time in hundredths of a second: above 12000 "b", above 6000 "a", otherwise "s".
std::string getTimeattackRank(long long score);
/// Below 10000 "b", below 100000 "a", otherwise "s".
std::string getChallengeRank(long long score);

}  // namespace app::model::rank
