#pragma once

// Figures per level and per band of levels from the plays of one variant (normal or hard).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "play_line.hpp"

namespace levelcheck {

/// Levels are grouped in bands of this many (1-20, 21-40, ...) to show how effort rises.
constexpr int BAND_SIZE = 20;

struct LevelStats {
    int level = 0;
    int runs = 0;  ///< plays, plus broken runs that left no play for their seed
    int cleared = 0;
    int threeStars = 0;  ///< runs that cleared with 3 stars
    int fails = 0, timeouts = 0, others = 0, broken = 0;
    int setsMin = 0, setsMax = 0;  ///< stack size in sets (cells / 24); 0 when no play came
    std::optional<int> starsMin, starsMax;  ///< a play that did not clear earned 0 stars
    std::optional<double> starsMedian, medianTaps, medianGameSeconds, medianKnockedPercent;
};

struct BandStats {
    int first = 0, last = 0;  ///< level numbers the band covers
    int runs = 0, cleared = 0;
    int hangs = 0;                    ///< plays that never ended: stuck or timed out
    std::array<int, 4> clearStars{};  ///< clears by the stars they earned (index 0 unused but for a 0-star clear)
    std::optional<double> medianTaps, medianGameSeconds;  ///< over every play of the band's levels
};

struct Summary {
    bool hard = false;
    std::string profile;  ///< the one player profile summed up; empty: every profile together
    std::vector<LevelStats> levels;  ///< by level number
    std::vector<BandStats> bands;    ///< only bands that hold a level
    std::vector<std::uint64_t> seeds;  ///< every seed seen, sorted
    std::set<std::string> botVersions;
    std::map<std::string, int> otherOutcomes;  ///< words outside clear, fail and timeout, with their counts
    std::vector<Play> brokenRuns;  ///< by level, then seed
    std::vector<Play> hangs;       ///< plays that never ended (stuck or timed out), by level, then seed
    std::array<int, 4> clearStars{};  ///< clears by the stars they earned
    int runs = 0, cleared = 0;
    int skippedOtherVariant = 0;  ///< level plays of the other variant, left out
    int skippedOtherMode = 0;     ///< time attack and challenge lines, left out
    int skippedOtherProfile = 0;  ///< level plays of other player profiles, left out
    double playWallSeconds = 0;   ///< sum of the plays' own wall times

    /// Level numbers whose clear count over runs meets `test(cleared, runs)`.
    std::vector<int> levelsWhere(bool (*test)(int k, int n), bool threeStars = false) const;
};

/// True when every run counted, when at least half did, and when none did.
bool everyRun(int k, int n);
bool mostRuns(int k, int n);
bool noRun(int k, int n);

/// The median of `values` (the mean of the middle two for an even count); empty for no values.
std::optional<double> median(std::vector<double> values);

/// Groups the level plays of the `hard` (or normal) variant by level. A broken record whose level
/// and seed also has a play adds nothing to the rates (the play counts) but is still listed.
/// With a `profile`, only that player profile's plays count.
Summary aggregate(const std::vector<Play>& records, bool hard, const std::string& profile = {});

/// Whether a play never ended: the bot gave it up as stuck, or it ran out of time.
bool isHang(const Play& play);

/// The player profiles of the level plays: expert, casual and novice first, others after by name.
std::vector<std::string> profilesIn(const std::vector<Play>& records);

/// The variant a file of plays is about when the user did not say: hard when every level play is hard.
bool allLevelPlaysHard(const std::vector<Play>& records);

}  // namespace levelcheck
