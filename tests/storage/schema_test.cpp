// A fresh install gets the whole schema; a second launch on the same file changes nothing.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "app/model/user.hpp"
#include "temp_dir.hpp"
#include "support/headless.hpp"

namespace local = app::datasource::local;
using nlohmann::json;

namespace {

struct Column {
    const char* name;
    const char* type;
    int notnull;
    const char* dflt;  // nullptr: no default
    int pk;
};

// Both levels are ordered: the tests compare tables by creation order and columns by position, so
// a new entry has to go where the set-up really puts it.
struct TableSchema {
    const char* name;
    std::vector<Column> columns;
};

// The reference for the whole schema, used in two ways: the fresh-install test compares against
// it, and snapshot() takes from it the names of the tables to read. A primary key declared without
// NOT NULL is reported by SQLite with notnull 0, which is why some id columns here have 0 and
// others 1.
const std::vector<TableSchema>& expectedSchema() {
    const char* UINT = "UNSIGNED INTEGER(20)";
    const char* DT = "DATETIME";
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The structs hold bare pointers, which is fine for string literals but would not be
    // for temporary strings.
    static const std::vector<TableSchema> s = {
        {"info", {{"id", UINT, 1, nullptr, 1}, {"status", "UNSIGNED TINYINT(3)", 1, "1", 0}}},
        {"user",
         {{"id", UINT, 1, nullptr, 1}, {"name", "CHAR(30)", 1, "''", 0}, {"invitation_id", UINT, 1, nullptr, 0},
          {"coin", UINT, 1, nullptr, 0}, {"login_count", UINT, 1, nullptr, 0},
          {"current_char_id", UINT, 1, nullptr, 0}, {"created_at", DT, 1, nullptr, 0},
          {"updated_at", DT, 1, nullptr, 0}, {"recover_time", DT, 1, "'1970-01-01 00:00:00'", 0}}},
        {"user_receive",
         {{"id", UINT, 0, nullptr, 1}, {"sender_id", UINT, 1, nullptr, 0}, {"receiver_id", UINT, 1, nullptr, 0},
          {"item_id", UINT, 1, nullptr, 0}, {"count", UINT, 1, nullptr, 0}, {"status", UINT, 1, nullptr, 0},
          {"created_at", DT, 1, nullptr, 0}, {"updated_at", DT, 1, nullptr, 0}}},
        {"user_item",
         {{"id", UINT, 0, nullptr, 1}, {"user_id", UINT, 1, nullptr, 0}, {"item_id", UINT, 1, nullptr, 0},
          {"count", UINT, 1, nullptr, 0}, {"created_at", DT, 1, nullptr, 0}, {"updated_at", DT, 1, nullptr, 0}}},
        {"kvstorage", {{"key", "VARCHAR(255)", 1, nullptr, 1}, {"value", "VARCHAR(255)", 1, nullptr, 0}}},
        {"file_checklist",
         {{"code", "VARCHAR(255)", 1, nullptr, 0}, {"path", "VARCHAR(255)", 1, nullptr, 1},
          {"updated_at", DT, 1, "CURRENT_TIMESTAMP", 0}}},
        {"oauth", {{"service_name", "CHAR(20)", 1, nullptr, 1}, {"token", "VARCHAR(255)", 1, nullptr, 0}}},
        {"scene_text",
         {{"id", "INTEGER", 0, nullptr, 1}, {"category_id", "INTEGER", 0, nullptr, 0},
          {"text", "VARCHAR(255)", 1, nullptr, 0}, {"setting", "TEXT", 1, "''", 0},
          {"is_favorite", UINT, 0, "0", 0}, {"created_at", DT, 1, nullptr, 0}, {"updated_at", DT, 1, nullptr, 0},
          {"comment", "VARCHAR(255)", 1, "''", 0}, {"is_new", "INTEGER", 0, "0", 0}}},
        {"user_scene_text",
         {{"id", "INTEGER", 0, nullptr, 1}, {"scene_text_id", "INTEGER", 0, nullptr, 0},
          {"category_id", "INTEGER", 0, nullptr, 0}, {"text", "VARCHAR(255)", 1, nullptr, 0},
          {"setting", "TEXT", 1, "''", 0}, {"is_favorite", UINT, 0, "0", 0}, {"created_at", DT, 1, nullptr, 0},
          {"updated_at", DT, 1, nullptr, 0}}},
        {"category",
         {{"id", "INTEGER", 0, nullptr, 1}, {"name", "CHAR(30)", 0, nullptr, 0}, {"created_at", DT, 1, nullptr, 0},
          {"updated_at", DT, 1, nullptr, 0}}},
        {"master",
         {{"id", "INTEGER", 0, nullptr, 1}, {"name", "CHAR(30)", 0, nullptr, 0}, {"version", "INTEGER", 0, nullptr, 0},
          {"client_version", "INTEGER", 0, nullptr, 0}, {"lock_version", "INTEGER", 0, nullptr, 0},
          {"created_at", DT, 1, nullptr, 0}, {"updated_at", DT, 1, nullptr, 0}}},
    };
    return s;
}

// Reads the names by rowid, which grows as tables are added to sqlite_master. The filter leaves
// out SQLite's internal tables.
std::vector<std::string> tableNamesInCreationOrder() {
    std::vector<std::string> names;
    auto rows = local::query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                             "ORDER BY rowid");
    // query() hands back the last row first, so walking the result from its end restores the order
    // asked for in the SQL.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) names.push_back((*it)["name"]);
    return names;
}

// Everything a launch could change: the schema text and every row of every table.
std::string snapshot() {
    std::string out;
    // The sql column holds the CREATE text of each table and index, so an added or altered column
    // changes the string even when no row does.
    for (auto& row : local::query("SELECT type, name, sql FROM sqlite_master ORDER BY name")) out += row.dump();
    for (const auto& t : expectedSchema())
        for (auto& row : local::query(std::string("SELECT * FROM ") + t.name)) out += row.dump();
    return out;
}

// Unlike StoreTest, this fixture does not load the store. Each test decides when that happens, so
// it can place an older file in the directory first or load twice.
class Schema : public ::testing::Test {
protected:
    // The store is global to the process, so it is reset before the test as well as after it.
    // TearDown runs before the members are destroyed, so the store is let go before the directory
    // is deleted.
    void SetUp() override { local::reset(); }
    void TearDown() override { local::reset(); }
    testsupport::Headless game;  // the store belongs to a running game
    TempDir dir;
};

}  // namespace

TEST_F(Schema, FreshInstallHasEveryTableAndColumnInOrder) {
    local::loadFrom(dir.path());
    EXPECT_EQ(local::storage(), local::Storage::file);
    EXPECT_TRUE(std::filesystem::exists(dir / "app.db"));

    std::vector<std::string> expectedNames;
    for (const auto& t : expectedSchema()) expectedNames.push_back(t.name);
    EXPECT_EQ(tableNamesInCreationOrder(), expectedNames);

    for (const auto& t : expectedSchema()) {
        SCOPED_TRACE(t.name);
        auto rows = local::query(std::string("PRAGMA table_info(") + t.name + ")");
        // table_info lists columns in declared order and query() reverses them; this turns them
        // back so that index i means the same column on both sides.
        std::reverse(rows.begin(), rows.end());
        // This must stop the test on a mismatch, because the loop below uses the row index to read
        // t.columns.
        ASSERT_EQ(rows.size(), t.columns.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Column& c = t.columns[i];
            SCOPED_TRACE(c.name);
            EXPECT_EQ(rows[i]["name"], c.name);
            EXPECT_EQ(rows[i]["type"], c.type);
            EXPECT_EQ(rows[i]["notnull"], c.notnull);
            // A missing default arrives as a JSON null. A present one is compared as SQL text, so
            // for the name column of user the expected string is two single quotes.
            EXPECT_EQ(rows[i]["dflt_value"], c.dflt ? json(c.dflt) : json(nullptr));
            EXPECT_EQ(rows[i]["pk"], c.pk);
        }
    }
}

TEST_F(Schema, FreshStoreHoldsOnlyWhatStartUpWrites) {
    local::loadFrom(dir.path());
    // Loading creates the tables but no pairs; the single pair checked below is written by
    // user::init().
    EXPECT_TRUE(local::query("SELECT * FROM kvstorage").empty());
    app::model::user::init();
    auto rows = local::query("SELECT key, value FROM kvstorage");
    ASSERT_EQ(rows.size(), 1u);
    // The value is the text "1", not a number, as the store keeps numbers as decimal text.
    EXPECT_EQ(rows[0], (json{{"key", "current-char"}, {"value", "1"}}));
}

TEST_F(Schema, SecondLaunchChangesNothingAndReportsNothing) {
    local::loadFrom(dir.path());
    app::model::kvstrage::set("diary-point", 42);
    // recover_time here, and comment and is_new in the next insert, get values other than their
    // defaults, so a second launch that set them back to the defaults would show in the snapshot.
    local::exec("INSERT INTO user (id, invitation_id, coin, login_count, current_char_id, created_at, updated_at, "
                "recover_time) VALUES (1, 0, 5, 3, 2, '2014-06-05 21:33:00', '2014-06-05 21:33:00', "
                "'2014-06-06 08:05:00')");
    local::exec("INSERT INTO scene_text (text, created_at, updated_at, comment, is_new) "
                "VALUES ('hi', '2014-06-05 00:00:00', '2014-06-05 00:00:00', 'kept', 1)");
    // Has to be taken before the reset, since snapshot() reads through the open store.
    const std::string before = snapshot();
    local::reset();

    ::testing::internal::CaptureStderr();
    local::loadFrom(dir.path());
    local::setupDB();  // the set-up may run any number of times
    const std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(local::storage(), local::Storage::file);
    EXPECT_EQ(snapshot(), before);
    // Failed statements are logged to stderr, so an empty log means that the second set-up did not
    // run into errors such as a column that already exists.
    EXPECT_EQ(log, "");
}

TEST_F(Schema, LoadingAgainKeepsTheOpenDatabase) {
    local::loadFrom(dir.path());
    sqlite3* first = local::handle();
    TempDir other;
    // The first load wins: neither another directory nor a plain load() replaces the open handle,
    // and no app.db appears in the second directory.
    local::loadFrom(other.path());
    local::load();
    EXPECT_EQ(local::handle(), first);
    EXPECT_EQ(local::path(), dir / "app.db");
    EXPECT_FALSE(std::filesystem::exists(other / "app.db"));
}

TEST_F(Schema, OldFileWithoutMigratedColumnsGainsThemAndKeepsRows) {
    {
        sqlite3* db = nullptr;
        // The file is written with SQLite directly, before the store is loaded, so that loadFrom()
        // finds a user table that already exists but has no recover_time column.
        ASSERT_EQ(sqlite3_open((dir / "app.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE user (id UNSIGNED INTEGER(20) PRIMARY KEY NOT NULL, name CHAR(30) NOT NULL "
                     "DEFAULT '', invitation_id UNSIGNED INTEGER(20) NOT NULL, coin UNSIGNED INTEGER(20) NOT NULL, "
                     "login_count UNSIGNED INTEGER(20) NOT NULL, current_char_id UNSIGNED INTEGER(20) NOT NULL, "
                     "created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL);"
                     "INSERT INTO user VALUES (7, 'old', 0, 0, 0, 1, 'a', 'b');",
                     nullptr, nullptr, nullptr);
        // Closed before the store opens the same file, so no second connection is left on it
        // during the migration.
        sqlite3_close(db);
    }
    local::loadFrom(dir.path());
    auto row = local::getRow("SELECT id, name, recover_time FROM user");
    ASSERT_TRUE(row);
    // The row keeps its id and name, and the added column is filled with its default, which is
    // what allows a NOT NULL column to be added to a table with rows.
    EXPECT_EQ(*row, (json{{"id", 7}, {"name", "old"}, {"recover_time", "1970-01-01 00:00:00"}}));
}
