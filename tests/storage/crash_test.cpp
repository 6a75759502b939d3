// Killed at any durable write, the game keeps every player action whole or not at all. A child
// copy of this test program plays a short session on a real file under strace, which kills it at
// its Nth fdatasync; the parent checks the file after each kill, for every N in turn.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "app/component/panel/collection.hpp"
#include "app/datasource/local.hpp"
#include "app/model/bgm.hpp"
#include "app/model/switch_table.hpp"
#include "app/model/user.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "temp_dir.hpp"

namespace fs = std::filesystem;
namespace local = app::datasource::local;
namespace user = app::model::user;

namespace {

constexpr const char* kChildDirectory = "MIPOTAFU_CRASH_CHILD_DIR";
// A session makes a few dozen durable writes; more than this would mean a runaway child.
constexpr int kMostKills = 150;

// What the player sees of the session: shells, stars and best score of two levels, the hero
// bought, the music switch.
struct Seen {
    std::map<std::string, std::string> rows;
    std::string bgm;
    bool operator==(const Seen&) const = default;
};

std::string describe(const Seen& s) {
    std::string text;
    for (const auto& [key, value] : s.rows) text += key + "=" + value + " ";
    return text + "bgm=" + s.bgm;
}

// The session, action by action; each entry is what the store holds after the action.
void playSession() {
    user::point(100);
    {
        local::WriteTransaction clear;
        user::saveLevelStar(1, 3);
        user::saveHighScore(500, "level", 1);
    }
    app::component::panel::collection::buy(2);
    app::model::switch_table::store("bgm", false);
    {
        local::WriteTransaction clear;
        user::saveLevelStar(2, 2);
        user::saveHighScore(700, "level", 2);
    }
}

std::vector<Seen> statesOfTheSession() {
    const std::vector<std::map<std::string, std::string>> rows = {
        {},
        {{"diary-point", "100"}},
        {{"diary-point", "103"}, {"level-star1", "3"}, {"highscorelevel1", "500"}},
        {{"diary-point", "73"}, {"level-star1", "3"}, {"highscorelevel1", "500"}, {"has-char-2", "1"}},
        {{"diary-point", "73"}, {"level-star1", "3"}, {"highscorelevel1", "500"}, {"has-char-2", "1"}},
        {{"diary-point", "75"}, {"level-star1", "3"}, {"highscorelevel1", "500"}, {"has-char-2", "1"},
         {"level-star2", "2"}, {"highscorelevel2", "700"}},
    };
    std::vector<Seen> states;
    for (std::size_t i = 0; i < rows.size(); ++i) states.push_back({rows[i], i >= 4 ? "0" : "none"});
    return states;
}

// Reads the file as the next launch would, after its own check of the whole file.
std::optional<Seen> readBack(const fs::path& file, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = "does not open";
        sqlite3_close_v2(db);
        return std::nullopt;
    }
    auto rowsOf = [db](const char* sql, auto onRow) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(stmt) == SQLITE_ROW) onRow(stmt);
        sqlite3_finalize(stmt);
        return true;
    };
    auto text = [](sqlite3_stmt* stmt, int i) {
        auto t = sqlite3_column_text(stmt, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("null");
    };
    std::string integrity;
    rowsOf("PRAGMA integrity_check", [&](sqlite3_stmt* stmt) { integrity += text(stmt, 0); });
    Seen seen;
    seen.bgm = "none";
    bool hasStore = rowsOf("SELECT key, value FROM kvstorage", [&](sqlite3_stmt* stmt) {
        const std::string key = text(stmt, 0);
        if (key != "current-char") seen.rows[key] = text(stmt, 1);
    });
    rowsOf("SELECT is_enable FROM bgm", [&](sqlite3_stmt* stmt) { seen.bgm = text(stmt, 0); });
    sqlite3_close_v2(db);
    if (integrity != "ok") {
        why = "integrity_check: " + integrity;
        return std::nullopt;
    }
    if (!hasStore) seen.rows.clear();  // killed before the schema was made: a first launch again
    return seen;
}

bool straceWorks() { return std::system("strace -o /dev/null true >/dev/null 2>&1") == 0; }

}  // namespace

// The child: runs only when the parent below starts this program with the directory to use.
TEST(CrashChild, PlaysOneSession) {
    const char* directory = std::getenv(kChildDirectory);
    if (!directory) GTEST_SKIP() << "run by CrashConsistency as a child";
    eng::EngineConfig config;
    config.dataDir = directory;
    eng::Engine engine(config, eng::makeHeadlessBackend());
    local::load();
    app::model::bgm::load();
    playSession();
    local::close();
}

TEST(CrashConsistency, EveryActionIsWhollyThereOrWhollyAbsentAfterAKillAtAnyDurableWrite) {
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const auto states = statesOfTheSession();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    bool finished = false;
    int kills = 0;
    for (int n = 1; n <= kMostKills && !finished; ++n) {
        SCOPED_TRACE("killed at fdatasync " + std::to_string(n));
        TempDir dir;
        const std::string command = std::string(kChildDirectory) + "='" + dir.path().string() +
                                    "' strace -f -o /dev/null -e trace=fdatasync,fsync -e inject=fdatasync:signal=SIGKILL:when=" +
                                    std::to_string(n) + " '" + self +
                                    "' --gtest_filter=CrashChild.PlaysOneSession >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!finished) ++kills;
        std::string why;
        auto seen = readBack(dir / "app.db", why);
        ASSERT_TRUE(seen) << why;
        bool whole = false;
        for (const auto& s : states) whole = whole || s == *seen;
        EXPECT_TRUE(whole) << "a part of an action: " << describe(*seen);
        if (finished) {
            EXPECT_EQ(*seen, states.back()) << describe(*seen);
        }
    }
    EXPECT_TRUE(finished) << "the session never ran to its end";
    EXPECT_GT(kills, 5) << "too few durable writes were hit to show anything";
}
