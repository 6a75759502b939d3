// The player model over a real store: defaults, key formats, records, stars and shells.
#include <gtest/gtest.h>

#include <functional>

#include "../storage/store_fixture.hpp"
#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "app/model/user.hpp"
#include "support/headless.hpp"

namespace local = app::datasource::local;
namespace kv = app::model::kvstrage;
namespace user = app::model::user;

namespace {

using Stored = std::vector<std::pair<std::string, std::string>>;
using After = std::vector<std::pair<std::string, std::optional<std::string>>>;  // nullopt: absent

// One row of the table: fill the store, make one call, then compare its result and the keys it
// should have written or left alone.
struct Case {
    const char* name;
    Stored before;                   // the store before the call
    std::function<long long()> call;  // the operation; bools and ints come back as numbers
    // Holds a bool as 0 or 1. It is signed because a shell count may go below zero.
    long long result;
    // Listing a key as absent proves that a call did not write, for example that reading the
    // default character leaves "current-char" unset.
    After after;                     // keys checked afterwards
};

// The rows fix the rules of the stored data. A time attack record must be lower to replace the old
// one, a challenge record higher, and a tie or a 0 against no record stores nothing. Hard mode has
// keys of its own, with the mark before the level number in records ("highscorelevel-hard12") but
// after it in stars ("level-star12-hard"); changing either form would lose sight of saved data.
// The next level is the highest one with stars plus 1, so stars on 1, 2 and 9 give 10.
const std::vector<Case>& cases() {
    // Built once, on the first call, and handed out by reference. The lambdas only describe the
    // calls; they run later, in the test body, when the store is ready for them.
    static const std::vector<Case> list = {
        {"fresh: current character is 1", {}, [] { return user::currentChar(); }, 1, {{"current-char", {}}}},
        {"fresh: no shells", {}, [] { return user::point(); }, 0, {}},
        {"fresh: level 1 is next", {}, [] { return user::currentLevel(); }, 1, {}},
        {"fresh: no stars", {}, [] { return user::loadLevelStar(5); }, 0, {}},
        {"fresh: no record", {}, [] { return user::loadHighScore("challenge"); }, 0, {}},
        {"fresh: first success", {}, [] { return user::isFirstSuccess(3); }, 1, {}},
        {"init stores 1", {}, [] { user::init(); return user::currentChar(); }, 1, {{"current-char", "1"}}},
        {"init keeps a chosen character", {{"current-char", "3"}},
         [] { user::init(); return user::currentChar(); }, 3, {{"current-char", "3"}}},
        {"choosing a character stores it", {}, [] { return user::currentChar(4); }, 4, {{"current-char", "4"}}},
        {"a character is not owned until marked", {}, [] { return user::hasChar(3); }, 0, {{"has-char-3", {}}}},
        {"marking stores 1", {}, [] { return user::hasChar(3, 0); }, 1, {{"has-char-3", "1"}}},
        {"a marked character is owned", {{"has-char-2", "1"}}, [] { return user::hasChar(2); }, 1, {}},
        {"shells are stored as whole numbers", {}, [] { return user::point(25); }, 25, {{"diary-point", "25"}}},
        {"spending below zero is the caller's to prevent", {{"diary-point", "3"}},
         [] { return user::pointAdd(-5); }, -2, {{"diary-point", "-2"}}},
        {"unreadable shell count reads as 0", {{"diary-point", "lots"}}, [] { return user::point(); }, 0, {}},
        {"time attack: first run is stored", {},
         [] { return user::saveHighScore(900, "timeattack"); }, 1, {{"highscoretimeattack", "900"}}},
        {"time attack: a tie is not", {{"highscoretimeattack", "900"}},
         [] { return user::saveHighScore(900, "timeattack"); }, 0, {{"highscoretimeattack", "900"}}},
        {"time attack: faster is", {{"highscoretimeattack", "900"}},
         [] { return user::saveHighScore(850, "timeattack"); }, 1, {{"highscoretimeattack", "850"}}},
        {"time attack: slower is not", {{"highscoretimeattack", "850"}},
         [] { return user::saveHighScore(901, "timeattack"); }, 0, {{"highscoretimeattack", "850"}}},
        {"challenge: 0 does not beat no record", {},
         [] { return user::saveHighScore(0, "challenge"); }, 0, {{"highscorechallenge", {}}}},
        {"challenge: higher is stored", {{"highscorechallenge", "100"}},
         [] { return user::saveHighScore(101, "challenge"); }, 1, {{"highscorechallenge", "101"}}},
        {"level record: hard goes before the level", {},
         [] { return user::saveHighScore(500, "level", 12, true); }, 1,
         {{"highscorelevel-hard12", "500"}, {"highscorelevel12", {}}}},
        {"level stars: hard goes after the level", {},
         [] { return user::saveLevelStar(12, 2, true); }, 2, {{"level-star12-hard", "2"}, {"level-star12", {}}}},
        {"hard false is the normal key", {{"level-star7", "2"}}, [] { return user::loadLevelStar(7, false); }, 2, {}},
        {"hard reads its own key", {{"level-star7", "2"}}, [] { return user::loadLevelStar(7, true); }, 0, {}},
        {"no star count stores nothing", {{"level-star4", "2"}},
         [] { return user::saveLevelStar(4, std::nullopt); }, 2, {{"level-star4", "2"}, {"diary-point", {}}}},
        {"stars pay the rise in shells", {{"level-star4", "1"}, {"diary-point", "10"}},
         [] { return user::saveLevelStar(4, 3); }, 3, {{"level-star4", "3"}, {"diary-point", "12"}}},
        {"gaps do not matter", {{"level-star1", "1"}, {"level-star2", "3"}, {"level-star9", "1"}},
         [] { return user::currentLevel(); }, 10, {}},
        {"stars on the last level", {{"level-star200", "1"}}, [] { return user::currentLevel(); }, 201, {}},
        {"zero stars do not count", {{"level-star1", "2"}, {"level-star50", "0"}},
         [] { return user::currentLevel(); }, 2, {}},
        {"hard progress is separate", {{"level-star5", "3"}, {"level-star2-hard", "1"}},
         [] { return user::currentLevel(true); }, 3, {}},
        {"a level with stars is no first success", {{"level-star3", "1"}},
         [] { return user::isFirstSuccess(3); }, 0, {}},
        {"progress is read", {{"level-progress8-hard", "40"}},
         [] { return user::loadLevelProgress(8, true); }, 40, {}},
        {"progress is never written", {},
         [] { user::saveLevelProgress(8, 40); return user::loadLevelProgress(8); }, 0, {{"level-progress8", {}}}},
    };
    return list;
}

// Adds nothing to the store fixture; it gives these tests a suite name of their own.
class Player : public StoreTest {};

}  // namespace

TEST_F(Player, TableOfCases) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // Rows must not see each other's keys. Stars left on level 200, for instance, would turn
        // the next row's expected level 2 into 201.
        local::exec("DELETE FROM kvstorage");
        // Written straight to the key-value store, so the keys are spelled out here and do not
        // depend on the model's own saving code.
        for (const auto& [key, value] : c.before) kv::set(key, value);
        EXPECT_EQ(c.call(), c.result);
        // An absent key reads as an empty optional, so the same comparison covers stored values
        // and keys that must not exist.
        for (const auto& [key, value] : c.after) EXPECT_EQ(kv::get(key), value) << key;
    }
}

// The steps build on one another, so the store is not cleared between them. From no stars, 3 pays
// 3 shells. Dropping to 1 overwrites the stored count but takes nothing back. Returning to 3 is a
// rise of 2 over the stored 1, which brings the total to 5.
TEST_F(Player, StarsStoreTheLatestCountAndPayEachRise) {
    struct Step {
        int stars;
        int stored;
        // The running total after the step, not the amount that the step pays.
        long long shells;
    } steps[] = {{3, 3, 3}, {1, 1, 3}, {3, 3, 5}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.stars);
        // The return value is the count now stored, even when it is lower than the one before.
        EXPECT_EQ(user::saveLevelStar(4, s.stars), s.stars);
        EXPECT_EQ(user::loadLevelStar(4), s.stored);
        EXPECT_EQ(user::point(), s.shells);
    }
}
