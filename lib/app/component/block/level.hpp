#pragma once
// The static definition of every play: each level's stack, the time attack's and the challenge's,
// and the star rating of a level play.
#include <string>
#include <vector>

namespace app::component::block::level {

struct LevelData {
    int setCount = 3;               ///< sets in the stack, 24 cells each
    int blockKinds = 1;             ///< random sets draw kinds 1..blockKinds
    std::vector<int> templateList;  ///< per set from the top: 0 random, n a block template
    std::vector<int> starList;      ///< two set numbers, level mode only; no rule reads them
};

/// Levels 1..levelCount() of the level mode.
int levelCount();
/// "level": that level's record (clamped into 1..levelCount()); "timeattack", "challenge": the
/// mode's own record, the level ignored. Any other mode reads as "challenge".
const LevelData& getLevelData(const std::string& mode, int level);
/// Stars 0..3 of a level play that has knocked `knockedCells` cells so far: 3 above three quarters
/// of the stack, 2 above a half, 1 above a quarter (strict), never below the stored best.
int getCurrentStar(int level, int knockedCells, bool isHard);
/// The same for a play that read its level's stored best once at its start.
int currentStar(const LevelData& data, int knockedCells, int storedBest);
/// The play's own count, without the stored best (for tests and the result screens).
int starsForRatio(int knockedCells, int totalCells);

}  // namespace app::component::block::level
