// Progress survives an unlucky disk: a full disk keeps the writes in memory until it has room,
// a save in a place that takes no writes is played from a copy, a second copy of the game keeps
// its hands off the first one's save, and closing leaves everything in app.db alone.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "app/model/user.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "mounts.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;
namespace local = app::datasource::local;
namespace kv = app::model::kvstrage;
namespace user = app::model::user;

namespace {

// The value of a key in a database file, read with a connection of its own.
std::optional<std::string> storedIn(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM kvstorage WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return value;
}

class Durability : public LaunchedStore {
protected:
    // A save holding a cleared first level, closed again.
    void makeSave(const fs::path& documents) {
        launch(documents);
        user::saveLevelStar(1, 3);
        local::close();
    }

    std::vector<std::string> alertTitles() {
        std::vector<std::string> titles;
        for (const auto& a : engine->native().openAlerts()) titles.push_back(a.title);
        return titles;
    }
};

}  // namespace

TEST_F(Durability, FullDiskKeepsWritesInMemoryAndSavesThemWhenThereIsRoom) {
    Mount disk = Mount::tmpfs(dir / "disk", 512);
    if (!disk.ok()) GTEST_SKIP() << "no rights to mount a tmpfs here";
    launch(dir / "disk");
    user::saveLevelStar(1, 3);
    const fs::path filler = fillDisk(dir / "disk");

    // A clear of level 2 and a run of switch-like rewrites of one key, all refused by the disk.
    {
        local::WriteTransaction clear;
        user::saveLevelStar(2, 2);
        user::saveHighScore(1234, "level", 2);
    }
    for (int i = 0; i < 50; ++i) kv::set("key-enablenotification", i % 2 ? "true" : "false");
    ASSERT_TRUE(local::hasUnsavedWrites()) << "the disk took the writes: the test shows nothing";
    EXPECT_EQ(user::loadLevelStar(2), 2);
    EXPECT_EQ(user::point(), 5);
    EXPECT_EQ(user::loadHighScore("level", 2), 1234);
    EXPECT_EQ(kv::get("key-enablenotification"), "true");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"記録を保存できません"}) << "told once, not per write";

    fs::remove(filler);
    kv::set("tutorial-top", "1");
    EXPECT_FALSE(local::hasUnsavedWrites());
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"記録を保存できません", "記録を保存しました"}));
    local::close();
    const fs::path file = dir / "disk" / "app.db";
    EXPECT_EQ(storedIn(file, "level-star2"), "2");
    EXPECT_EQ(storedIn(file, "diary-point"), "5");
    EXPECT_EQ(storedIn(file, "highscorelevel2"), "1234");
    EXPECT_EQ(storedIn(file, "key-enablenotification"), "true");
    EXPECT_EQ(storedIn(file, "tutorial-top"), "1");
}

TEST_F(Durability, WritesStillWaitingAreTriedAgainAtClose) {
    Mount disk = Mount::tmpfs(dir / "disk", 512);
    if (!disk.ok()) GTEST_SKIP() << "no rights to mount a tmpfs here";
    launch(dir / "disk");
    user::saveLevelStar(1, 3);
    const fs::path filler = fillDisk(dir / "disk");
    user::saveLevelStar(2, 3);
    ASSERT_TRUE(local::hasUnsavedWrites());
    fs::remove(filler);
    local::close();
    EXPECT_EQ(storedIn(dir / "disk" / "app.db", "level-star2"), "3");
    EXPECT_EQ(storedIn(dir / "disk" / "app.db", "diary-point"), "6");
}

TEST_F(Durability, SaveInAPlaceThatTakesNoWritesIsPlayedFromACopy) {
    const fs::path place = dir / "place";
    for (const char* how : {"read-only folder", "full disk"}) {
        SCOPED_TRACE(how);
        const bool readOnly = std::string(how) == "read-only folder";
        Mount disk = Mount::tmpfs(place, 512);
        if (!disk.ok()) GTEST_SKIP() << "no rights to mount a tmpfs here";
        makeSave(place / "save");
        const std::string before = readAll(place / "save" / "app.db");
        fs::path documents = place / "save";
        std::optional<Mount> view;
        if (readOnly) {
            view.emplace(Mount::readOnly(place / "save", dir / "view"));
            if (!view->ok()) GTEST_SKIP() << "no rights to make a read-only bind mount here";
            documents = dir / "view";
        } else {
            fillDisk(place);
        }

        launch(documents);

        EXPECT_EQ(local::storage(), local::Storage::memory);
        EXPECT_EQ(user::loadLevelStar(1), 3) << "the progress so far is there to play with";
        EXPECT_EQ(user::currentLevel(), 2) << "no first-launch tutorial";
        user::saveLevelStar(2, 1);
        EXPECT_EQ(user::loadLevelStar(2), 1);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"記録を保存できません"});
        local::close();
        EXPECT_EQ(readAll(place / "save" / "app.db"), before);
        view.reset();
    }
}

TEST_F(Durability, SecondCopyOfTheGameSaysSoAndQuitsWithoutTouchingTheSave) {
    makeSave(dir.path());
    const std::string before = readAll(dir / "app.db");
    // The first copy, as the lock sees it: another open file description holding the lock.
    int first = ::open((dir / "app.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);

    launch(dir.path());

    EXPECT_EQ(local::storage(), local::Storage::taken);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"もう起動しています"});
    user::saveLevelStar(5, 3);
    EXPECT_TRUE(engine->native().pressAlertButton(1));
    EXPECT_TRUE(engine->quitRequested());
    local::close();
    EXPECT_EQ(readAll(dir / "app.db"), before);
    ::close(first);

    // Once the first copy is gone, the next launch has the save again.
    launch(dir.path());
    EXPECT_EQ(local::storage(), local::Storage::file);
    EXPECT_EQ(user::loadLevelStar(1), 3);
}

TEST_F(Durability, ClosingLeavesAllProgressInAppDbAlone) {
    launch(dir.path());
    user::saveLevelStar(1, 3);
    user::currentChar(2);
    local::checkpoint();
    // After going to the background, app.db alone already holds everything.
    fs::create_directories(dir / "copy");
    fs::copy_file(dir / "app.db", dir / "copy" / "app.db");
    EXPECT_EQ(storedIn(dir / "copy" / "app.db", "level-star1"), "3");
    user::saveLevelStar(2, 1);
    local::close();
    EXPECT_FALSE(fs::exists(dir / "app.db-wal"));
    fs::copy_file(dir / "app.db", dir / "copy" / "app.db", fs::copy_options::overwrite_existing);
    EXPECT_EQ(storedIn(dir / "copy" / "app.db", "level-star2"), "1");
    EXPECT_EQ(storedIn(dir / "copy" / "app.db", "current-char"), "2");
}
