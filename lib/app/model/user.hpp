#pragma once
// The player's progress: the chosen and owned characters, the shells (the currency earned with
// stars), the stars of every level and the best score of every mode. Nothing is kept in memory:
// every call reads or writes the key-value store, so every screen sees the stored state.
#include <optional>
#include <string>

namespace app::model::user {

/// The number of numbered levels that progress counts over.
inline constexpr int LEVEL_MAX = 200;

/// Stores 1 as the current character when none is stored yet.
void init();

/// The id of the character that plays; 1 when none is stored.
int currentChar();
/// Makes the character the one that plays; returns its id.
int currentChar(int id);

/// True once the character is owned (its "has-char-" key exists).
bool hasChar(int id);
/// Marks the character owned, whatever the mark; returns true.
bool hasChar(int id, int mark);

/// The shell count; 0 when none is stored.
long long point();
/// Stores the shell count; returns it.
long long point(long long value);
/// Adds delta (negative to spend) to the shell count and returns the sum; the caller prevents
/// spending more than the player holds.
long long pointAdd(long long delta);

/// Key of a best score: "highscore" + mode + "-hard" when hard + the level when given
/// (highscorelevel-hard12, highscoretimeattack).
std::string highScoreKey(const std::string& mode, std::optional<int> level = std::nullopt, bool isHard = false);
/// Key of a level's stars: "level-star" + level + "-hard" when hard (level-star12-hard).
std::string levelStarKey(int level, bool isHard = false);

/// Stores the score when it beats the record and returns true; a tie never counts. In
/// "timeattack" the score is a time in hundredths and lower wins, 0 meaning no record yet.
bool saveHighScore(long long score, const std::string& mode, std::optional<int> level = std::nullopt,
                   bool isHard = false);
/// The record of the mode (and level); 0 when none.
long long loadHighScore(const std::string& mode, std::optional<int> level = std::nullopt, bool isHard = false);

/// Stores the stars of a success (the latest count, even when lower) and adds the rise over the
/// stored count to the shells. Returns the new count; without a count stores nothing and returns
/// the stored one.
int saveLevelStar(int level, std::optional<int> stars, bool isHard = false);
/// The stored stars of the level; 0 when none.
int loadLevelStar(int level, bool isHard = false);
/// One more than the highest level from 1 to LEVEL_MAX with stars above 0 (gaps do not matter);
/// 1 when no level has stars. Between 1 and LEVEL_MAX + 1.
int currentLevel(bool isHard = false);
/// True while the level has no stars.
bool isFirstSuccess(int level, bool isHard = false);

/// Accepted and ignored: level progress is never written.
void saveLevelProgress(int level, long long value, bool isHard = false);
/// The number under the level's "level-progress" key; 0 when none.
long long loadLevelProgress(int level, bool isHard = false);

}  // namespace app::model::user
