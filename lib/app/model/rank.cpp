/*
 * Picks the scale by mode and turns a score into a letter; the scales run in opposite directions,
 * as a low time and a high challenge score are the good ones.
 */
#include "app/model/rank.hpp"
#include "app/common/play_mode.hpp"

namespace app::model::rank {

std::optional<std::string> getRank(const std::string& mode, long long score) {
    if (isMode(mode, PlayMode::timeattack)) return getTimeattackRank(score);
    if (isMode(mode, PlayMode::challenge)) return getChallengeRank(score);
    return std::nullopt;
}

std::string getTimeattackRank(long long score) {
    // Both limits are strict: 12000 still gives "a" and 6000 still gives "s".
    if (score > 12000) return "b";
    if (score > 6000) return "a";
    return "s";
}

std::string getChallengeRank(long long score) {
    // Here the limits belong to the better rank: 10000 gives "a" and 100000 gives "s".
    if (score < 10000) return "b";
    if (score < 100000) return "a";
    return "s";
}

}  // namespace app::model::rank
