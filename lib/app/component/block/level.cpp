/*
 * Supplies the stack definition for each mode and rates a level play from the cells knocked. The
 * tables are built on first use and returned by reference, so callers share one copy.
 */
#include "app/component/block/level.hpp"

#include <algorithm>

#include "app/common/play_mode.hpp"
#include "app/model/user.hpp"

namespace app::component::block::level {
namespace {

const std::vector<LevelData>& levels() {
    static const std::vector<LevelData> data = {
#include "appdata/levels.inc"
    };
    return data;
}

const LevelData& timeAttack() {
    static const LevelData d = [] {
        LevelData t{30, 37, std::vector<int>(30, 0), {}};
        // Indexes count from 0 at the top, so 7, 16 and 25 are the 8th, 17th and 26th of the 30
        // sets; the rest stay 0, which means random.
        t.templateList[7] = 127;
        t.templateList[16] = 44;
        t.templateList[25] = 61;
        return t;
    }();
    return d;
}

const LevelData& challenge() {
    static const LevelData d{100000, 37, {}, {}};
    return d;
}

}  // namespace

int levelCount() { return static_cast<int>(levels().size()); }

const LevelData& getLevelData(const std::string& mode, int level) {
    if (isMode(mode, PlayMode::level)) {
        // Level 0 or below reads as level 1, and a level past the end reads as the last one.
        const int n = std::clamp(level, 1, levelCount());
        return levels()[static_cast<size_t>(n - 1)];
    }
    if (isMode(mode, PlayMode::timeattack)) return timeAttack();
    return challenge();
}

int starsForRatio(int knockedCells, int totalCells) {
    if (totalCells <= 0) return 0;
    // Compare in whole numbers so that exactly three quarters is never "above" three quarters.
    const long long k4 = 4LL * knockedCells;
    // With 3 sets there are 72 cells: 54 knocked gives 216 > 216, which fails and yields 2 stars,
    // while 55 gives 220 and yields 3.
    if (k4 > 3LL * totalCells) return 3;
    if (k4 > 2LL * totalCells) return 2;
    if (k4 > 1LL * totalCells) return 1;
    return 0;
}

// Loads the stored best on every call; currentStar() takes it as an argument instead.
int getCurrentStar(int level, int knockedCells, bool isHard) {
    return currentStar(getLevelData("level", level), knockedCells, app::model::user::loadLevelStar(level, isHard));
}

int currentStar(const LevelData& data, int knockedCells, int storedBest) {
    return std::max(starsForRatio(knockedCells, data.setCount * 24), storedBest);
}

}  // namespace app::component::block::level
