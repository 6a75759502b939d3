/*
 * Maps the player's progress onto string keys of the key-value store. Numeric reads go through
 * readNumber, which turns a missing or unreadable value into a fallback, so callers need no check
 * of their own. The key builders are shared by the saving and loading sides, which keeps the two
 * in step. Saving stars also pays shells, so the star count and the shell count move together in
 * saveLevelStar.
 */
#include "app/model/user.hpp"

#include <cmath>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "app/common/play_mode.hpp"

namespace app::model::user {
namespace {

namespace kv = app::model::kvstrage;

const char* hardSuffix(bool isHard) { return isHard ? "-hard" : ""; }

// A stored number, or the fallback when absent or not a number.
long long readNumber(const std::string& key, long long fallback = 0) {
    auto v = kv::toNumber(kv::get(key));
    // toNumber can yield a value that is not finite, and converting that to an integer is
    // undefined. A fraction is cut towards zero, so 2.9 reads as 2.
    if (!v || !std::isfinite(*v)) return fallback;
    return static_cast<long long>(*v);
}

std::string levelProgressKey(int level, bool isHard) {
    return "level-progress" + std::to_string(level) + hardSuffix(isHard);
}

}  // namespace

void init() {
    // Tests for the key itself, so a character chosen earlier survives later calls.
    if (!kv::get("current-char")) kv::set("current-char", 1);
}

int currentChar() { return static_cast<int>(readNumber("current-char", 1)); }

int currentChar(int id) {
    kv::set("current-char", id);
    return id;
}

// Only the key's presence counts; even a stored 0 would mean owned.
bool hasChar(int id) { return kv::get("has-char-" + std::to_string(id)).has_value(); }

bool hasChar(int id, int /*mark*/) {
    kv::set("has-char-" + std::to_string(id), "1");
    return true;
}

long long point() { return readNumber("diary-point"); }

long long point(long long value) {
    kv::set("diary-point", value);
    return value;
}

long long pointAdd(long long delta) { return point(point() + delta); }

// The hard suffix stands before the level here but after it in levelStarKey. Changing either order
// would cut players off from the records they have stored.
std::string highScoreKey(const std::string& mode, std::optional<int> level, bool isHard) {
    std::string key = "highscore" + mode + hardSuffix(isHard);
    if (level) key += std::to_string(*level);
    return key;
}

std::string levelStarKey(int level, bool isHard) {
    return "level-star" + std::to_string(level) + hardSuffix(isHard);
}

bool saveHighScore(long long score, const std::string& mode, std::optional<int> level, bool isHard) {
    const std::string key = highScoreKey(mode, level, isHard);
    const long long record = readNumber(key);
    if (isMode(mode, PlayMode::timeattack)) {
        // With a record of 4500, a time of 4500 is refused and 4400 is stored.
        if (record != 0 && record <= score) return false;
    } else if (score <= record) {
        return false;
    }
    kv::set(key, score);
    return true;
}

long long loadHighScore(const std::string& mode, std::optional<int> level, bool isHard) {
    return readNumber(highScoreKey(mode, level, isHard));
}

int saveLevelStar(int level, std::optional<int> stars, bool isHard) {
    const std::string key = levelStarKey(level, isHard);
    const int old = static_cast<int>(readNumber(key));
    if (!stars) return old;
    kv::set(key, *stars);
    // Going from 1 star to 3 adds 2 shells; an equal or lower count leaves the shells alone.
    if (*stars > old) pointAdd(*stars - old);
    return *stars;
}

int loadLevelStar(int level, bool isHard) { return static_cast<int>(readNumber(levelStarKey(level, isHard))); }

int currentLevel(bool isHard) {
    // Two hundred reads under one lock instead of two hundred.
    app::datasource::local::ReadTransaction reads;
    int next = 1;
    // The scan runs to the end instead of stopping at the first gap: stars on levels 1, 2 and 5
    // give 6.
    for (int level = 1; level <= LEVEL_MAX; ++level)
        if (loadLevelStar(level, isHard) > 0) next = level + 1;
    return next;
}

// Ask this before saveLevelStar, because storing a count above 0 turns the answer to false.
bool isFirstSuccess(int level, bool isHard) { return loadLevelStar(level, isHard) == 0; }

void saveLevelProgress(int /*level*/, long long /*value*/, bool /*isHard*/) {}

long long loadLevelProgress(int level, bool isHard) { return readNumber(levelProgressKey(level, isHard)); }

}  // namespace app::model::user
