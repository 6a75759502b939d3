// The three statement operations: bound values, row order, value types, failures.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "app/datasource/local.hpp"
#include "store_fixture.hpp"
#include "support/headless.hpp"

namespace local = app::datasource::local;
using nlohmann::json;

namespace {

// Adds a scratch table t beside the game's own tables, with rows A, B and C. Several tests count
// on exactly these three rows, so a change here has to be carried into their totals.
class Statements : public StoreTest {
protected:
    void SetUp() override {
        // Has to come first: it opens the database in which the table is then created.
        StoreTest::SetUp();
        local::exec("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, score REAL, note TEXT)");
        // The id is left out, so SQLite numbers the rows 1, 2 and 3 in this order.
        for (const char* name : {"A", "B", "C"}) local::exec("INSERT INTO t (name) VALUES (?)", {name});
    }
};

}  // namespace

TEST_F(Statements, QueryGivesTheLastRowFirst) {
    // The SQL asks for A, B, C and the result holds C, B, A: query() reverses whatever order the
    // statement gives, so callers that need the SQL order must walk it backwards.
    auto rows = local::query("SELECT name FROM t ORDER BY id");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]["name"], "C");
    EXPECT_EQ(rows[1]["name"], "B");
    EXPECT_EQ(rows[2]["name"], "A");
}

TEST_F(Statements, GetRowGivesTheFirstRowOrNothing) {
    auto first = local::getRow("SELECT name FROM t ORDER BY id");
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["name"], "A");
    // No match gives an empty result rather than a row of nulls.
    EXPECT_FALSE(local::getRow("SELECT name FROM t WHERE name = ?", {"Z"}));
    // The rest of the result is discarded: the statement can run again at once.
    EXPECT_EQ((*local::getRow("SELECT name FROM t ORDER BY id DESC"))["name"], "C");
}

TEST_F(Statements, ValuesKeepTheirTypes) {
    EXPECT_EQ(local::exec("UPDATE t SET score = ?, note = ? WHERE name = ?", {2.5, nullptr, "A"}), SQLITE_OK);
    auto row = local::getRow("SELECT id, name, score, note FROM t WHERE name = ?", {"A"});
    ASSERT_TRUE(row);
    EXPECT_TRUE((*row)["id"].is_number_integer());
    EXPECT_EQ((*row)["id"], 1);
    EXPECT_EQ((*row)["name"], "A");
    EXPECT_EQ((*row)["score"], 2.5);
    EXPECT_TRUE((*row)["note"].is_null());
}

TEST_F(Statements, ValuesThatLookLikeSqlAreStoredAsTheyAre) {
    const std::vector<std::string> values = {
        "it's", "say \"hi\"", "a; b", "x -- y", "'); DROP TABLE t; --", "\"'\";--", "日本語のテキスト", ""};
    for (const auto& v : values) {
        SCOPED_TRACE(v);
        local::exec("INSERT INTO t (name) VALUES (?)", {v});
        // Looking the row up by the same bound value checks both directions. It also shows that
        // the empty string is stored as text and not as NULL, since NULL never equals anything in
        // SQL.
        auto row = local::getRow("SELECT name FROM t WHERE name = ?", {v});
        ASSERT_TRUE(row);
        EXPECT_EQ((*row)["name"], v);
    }
    // Three rows from the fixture plus eight values make eleven; the table is still there after
    // the DROP TABLE text.
    EXPECT_EQ(local::query("SELECT * FROM t").size(), 3 + values.size());
}

TEST_F(Statements, FailuresReturnTheCodeAndNoRows) {
    ::testing::internal::CaptureStderr();
    EXPECT_NE(local::exec("INSERT INTO missing VALUES (1)"), SQLITE_OK);
    EXPECT_TRUE(local::query("SELECT * FROM missing").empty());
    EXPECT_FALSE(local::getRow("SELECT * FROM missing"));
    // Two statements in one text: refused whole, the first does not run either.
    EXPECT_NE(local::exec("DELETE FROM t; DELETE FROM t"), SQLITE_OK);
    // More values than places.
    EXPECT_NE(local::exec("DELETE FROM t WHERE name = ?", {"A", "B"}), SQLITE_OK);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // All three rows remain, so neither refused DELETE ran, not even in part.
    EXPECT_EQ(local::query("SELECT * FROM t").size(), 3u);
    EXPECT_NE(log.find("[local]"), std::string::npos);
}

TEST_F(Statements, EveryWriteIsOnDiskWhenItReturns) {
    local::exec("INSERT INTO t (name) VALUES (?)", {"D"});
    // A second connection sees only committed data.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "app.db").c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM t", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Three rows from the fixture plus D, seen from outside the store's own connection.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(stmt);
    sqlite3_close(other);
}

TEST_F(Statements, ReadTransactionNestsAndEndsCleanly) {
    {
        local::ReadTransaction outer;
        local::ReadTransaction inner;
        // SQLite turns autocommit off inside a transaction. It also rejects a BEGIN within
        // another, so the inner object cannot simply start a second one.
        EXPECT_FALSE(sqlite3_get_autocommit(local::handle()));
        EXPECT_EQ(local::query("SELECT * FROM t").size(), 3u);
    }
    // Both objects are gone at the brace, the inner first. With autocommit back on, the insert
    // below commits by itself.
    EXPECT_TRUE(sqlite3_get_autocommit(local::handle()));
    EXPECT_EQ(local::exec("INSERT INTO t (name) VALUES ('E')"), SQLITE_OK);
}
