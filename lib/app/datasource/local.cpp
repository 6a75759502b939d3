#include "app/datasource/local.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

#include "app/common/time.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "game.hpp"

namespace app::datasource::local {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Table {
    const char* name;
    const char* create;
};

struct Migration {
    const char* table;
    const char* column;
    const char* alter;
};

// Declared types as the schema has always had them; SQLite treats them by type affinity.
constexpr Table kTables[] = {
    {"info",
     "CREATE TABLE IF NOT EXISTS info (id UNSIGNED INTEGER(20) PRIMARY KEY NOT NULL UNIQUE, "
     "status UNSIGNED TINYINT(3) NOT NULL DEFAULT 1)"},
    {"user",
     "CREATE TABLE IF NOT EXISTS user (id UNSIGNED INTEGER(20) PRIMARY KEY NOT NULL, "
     "name CHAR(30) NOT NULL DEFAULT '', invitation_id UNSIGNED INTEGER(20) NOT NULL, "
     "coin UNSIGNED INTEGER(20) NOT NULL, login_count UNSIGNED INTEGER(20) NOT NULL, "
     "current_char_id UNSIGNED INTEGER(20) NOT NULL, created_at DATETIME NOT NULL, "
     "updated_at DATETIME NOT NULL)"},
    {"user_receive",
     "CREATE TABLE IF NOT EXISTS user_receive (id UNSIGNED INTEGER(20) PRIMARY KEY, "
     "sender_id UNSIGNED INTEGER(20) NOT NULL, receiver_id UNSIGNED INTEGER(20) NOT NULL, "
     "item_id UNSIGNED INTEGER(20) NOT NULL, count UNSIGNED INTEGER(20) NOT NULL, "
     "status UNSIGNED INTEGER(20) NOT NULL, created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)"},
    {"user_item",
     "CREATE TABLE IF NOT EXISTS user_item (id UNSIGNED INTEGER(20) PRIMARY KEY UNIQUE, "
     "user_id UNSIGNED INTEGER(20) NOT NULL, item_id UNSIGNED INTEGER(20) NOT NULL, "
     "count UNSIGNED INTEGER(20) NOT NULL, created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)"},
    {"kvstorage",
     "CREATE TABLE IF NOT EXISTS kvstorage (key VARCHAR(255) PRIMARY KEY NOT NULL, "
     "value VARCHAR(255) NOT NULL)"},
    {"file_checklist",
     "CREATE TABLE IF NOT EXISTS file_checklist (code VARCHAR(255) NOT NULL, "
     "path VARCHAR(255) NOT NULL PRIMARY KEY, updated_at DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP)"},
    {"oauth",
     "CREATE TABLE IF NOT EXISTS oauth (service_name CHAR(20) PRIMARY KEY NOT NULL UNIQUE, "
     "token VARCHAR(255) NOT NULL)"},
    {"scene_text",
     "CREATE TABLE IF NOT EXISTS scene_text (id INTEGER PRIMARY KEY AUTOINCREMENT, category_id INTEGER, "
     "text VARCHAR(255) NOT NULL, setting TEXT NOT NULL DEFAULT '', "
     "is_favorite UNSIGNED INTEGER(20) DEFAULT 0, created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)"},
    {"user_scene_text",
     "CREATE TABLE IF NOT EXISTS user_scene_text (id INTEGER PRIMARY KEY AUTOINCREMENT, "
     "scene_text_id INTEGER, category_id INTEGER, text VARCHAR(255) NOT NULL, "
     "setting TEXT NOT NULL DEFAULT '', is_favorite UNSIGNED INTEGER(20) DEFAULT 0, "
     "created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)"},
    {"category",
     "CREATE TABLE IF NOT EXISTS category (id INTEGER PRIMARY KEY AUTOINCREMENT, name CHAR(30), "
     "created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)"},
    {"master",
     "CREATE TABLE IF NOT EXISTS master (id INTEGER PRIMARY KEY AUTOINCREMENT, name CHAR(30), "
     "version INTEGER, client_version INTEGER, lock_version INTEGER, "
     "created_at DATETIME NOT NULL, updated_at DATETIME NOT NULL)"},
};

constexpr Migration kMigrations[] = {
    {"user", "recover_time",
     "ALTER TABLE user ADD COLUMN recover_time DATETIME NOT NULL DEFAULT '1970-01-01 00:00:00'"},
    {"scene_text", "comment", "ALTER TABLE scene_text ADD COLUMN comment VARCHAR(255) NOT NULL DEFAULT ''"},
    {"scene_text", "is_new", "ALTER TABLE scene_text ADD COLUMN is_new INTEGER DEFAULT 0"},
};

// Texts of the two notices, in the game's voice.
constexpr const char* kRecoveredTitle = "セーブデータが読めませんでした";
constexpr const char* kMemoryTitle = "記録を保存できません";
constexpr const char* kSavedAgainTitle = "記録を保存しました";
constexpr const char* kTakenTitle = "もう起動しています";

// Long enough to ride out a checkpoint by another reader, short enough that nobody notices.
constexpr int kBusyTimeoutMs = 1500;

constexpr std::size_t kStatementCacheLimit = 64;

struct Statement {
    std::string sql;
    std::vector<json> params;
};

struct State {
    sqlite3* db = nullptr;
    Storage storage = Storage::closed;
    fs::path file;
    fs::path kept;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    int lockFd = -1;
    // The open write transaction: its depth, whether it began it, its writes, whether the disk
    // refused one of them (or the BEGIN), and whether waiting writes are being replayed into it.
    int writeDepth = 0;
    bool ownsBegin = false;
    bool writeRefused = false;
    bool replaying = false;
    std::vector<Statement> group;
    // Writes the disk refused, in order, waiting for the next commit; the key-value rows among them.
    std::vector<Statement> unsaved;
    std::map<std::string, std::optional<std::string>> unsavedValues;
    bool toldUnsaved = false;
    bool toldSavedAgain = false;

    // The game ends with its engine: what close() has not closed goes with the state. The game
    // closes the store itself first; this is for tests and for a game ended without it.
    ~State() {
        for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
        if (db) sqlite3_close_v2(db);
        if (lockFd >= 0) ::close(lockFd);
    }
    State() = default;
    State(const State&) = default;
    State& operator=(const State&) = default;
};

State& state() { return game::part<State>(); }

void logFailure(sqlite3* db, const std::string& sql) {
    eng::logLine("local", sql.substr(0, 80) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

void finalizeStatements() {
    for (auto& [sql, stmt] : state().statements) sqlite3_finalize(stmt);
    state().statements.clear();
}

// Statements are kept prepared: the store runs the same few texts over and over.
sqlite3_stmt* prepare(const std::string& sql) {
    auto& s = state();
    if (auto it = s.statements.find(sql); it != s.statements.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(s.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK) {
        logFailure(s.db, sql);
        return nullptr;
    }
    if (!stmt) return nullptr;  // only a comment or white space
    if (tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        eng::logLine("local", "one statement at a time: " + sql.substr(0, 80));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (s.statements.size() >= kStatementCacheLimit) finalizeStatements();
    s.statements.emplace(sql, stmt);
    return stmt;
}

int bindOne(sqlite3_stmt* stmt, int index, const json& v) {
    switch (v.type()) {
        case json::value_t::null: return sqlite3_bind_null(stmt, index);
        case json::value_t::boolean: return sqlite3_bind_int(stmt, index, v.get<bool>() ? 1 : 0);
        case json::value_t::number_integer: return sqlite3_bind_int64(stmt, index, v.get<std::int64_t>());
        case json::value_t::number_unsigned: {
            auto u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(INT64_MAX))
                return sqlite3_bind_int64(stmt, index, static_cast<std::int64_t>(u));
            return sqlite3_bind_double(stmt, index, static_cast<double>(u));
        }
        case json::value_t::number_float: return sqlite3_bind_double(stmt, index, v.get<double>());
        case json::value_t::string: {
            const auto& text = v.get_ref<const std::string&>();
            return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        case json::value_t::binary: {
            const auto& bytes = v.get_binary();
            return sqlite3_bind_blob64(stmt, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
        }
        default: {
            std::string text = v.dump();
            return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
}

bool bindAll(sqlite3_stmt* stmt, const std::vector<json>& params, const std::string& sql) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (bindOne(stmt, static_cast<int>(i) + 1, params[i]) != SQLITE_OK) {
            logFailure(state().db, sql);
            return false;
        }
    }
    return true;
}

json columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: return sqlite3_column_int64(stmt, i);
        case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
        case SQLITE_TEXT: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        }
        case SQLITE_BLOB: {
            auto bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, i));
            int n = sqlite3_column_bytes(stmt, i);
            return json::binary(std::vector<std::uint8_t>(bytes, bytes + n));
        }
        default: return nullptr;
    }
}

json rowObject(sqlite3_stmt* stmt) {
    json row = json::object();
    int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) row[sqlite3_column_name(stmt, i)] = columnValue(stmt, i);
    return row;
}

// Runs a prepared statement; onRow sees each row and returns false to stop early.
// Failures of the disk or of the file's place, worth trying again later; anything else is a
// fault of the statement and would fail the same way again.
bool refusedByDisk(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_NOMEM:
        case SQLITE_PERM: return true;
        default: return false;
    }
}

template <typename OnRow>
int run(const std::string& sql, const std::vector<json>& params, OnRow onRow) {
    if (state().storage == Storage::closed) load();
    auto& s = state();
    sqlite3_stmt* stmt = prepare(sql);
    if (!stmt) {
        int code = state().db ? sqlite3_errcode(state().db) : SQLITE_MISUSE;
        return code == SQLITE_OK ? SQLITE_MISUSE : code;  // refused before SQLite saw it
    }
    const bool write = !sqlite3_stmt_readonly(stmt);
    if (write) {
        if (s.writeDepth == 0 && sqlite3_get_autocommit(s.db)) {
            WriteTransaction single;  // a lone write is an action of its own
            return run(sql, params, onRow);
        }
        if (s.writeDepth > 0 && s.ownsBegin && !s.replaying) {
            s.group.push_back({sql, params});
            if (s.writeRefused) return SQLITE_IOERR;  // kept for the next try, not run now
        }
    }
    int rc = bindAll(stmt, params, sql) ? SQLITE_ROW : SQLITE_RANGE;
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && !onRow(stmt)) rc = SQLITE_DONE;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_RANGE) logFailure(s.db, sql);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (write && s.writeDepth > 0 && s.ownsBegin && rc != SQLITE_DONE) {
        if (refusedByDisk(rc)) s.writeRefused = true;
        else if (!s.replaying) s.group.pop_back();  // a faulty statement is not worth keeping
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool hasColumn(const char* table, const char* column) {
    // The table name is one of ours, never a value from outside.
    for (const auto& row : query(std::string("PRAGMA table_info(") + table + ")"))
        if (row.value("name", "") == column) return true;
    return false;
}

// ---- Opening, and what to do when the file is unusable ----

enum class OpenResult { ok, notADatabase, cannotOpen, readOnly };

int simple(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A read of the whole file catches a foreign or truncated file now rather than mid-game.
OpenResult check(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    bool healthy = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            healthy = text && std::string_view(text) == "ok";
        }
    }
    sqlite3_finalize(stmt);
    if (healthy) return OpenResult::ok;
    int primary = rc & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM ||
        primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return OpenResult::cannotOpen;
    return OpenResult::notADatabase;
}

// A committed write that leaves nothing behind, to learn now whether the file and its directory
// accept writes, not at the player's first save.
bool acceptsWrites(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) return false;
    if (simple(db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = simple(db, "CREATE TABLE write_probe (x)") == SQLITE_OK && simple(db, "DROP TABLE write_probe") == SQLITE_OK &&
              simple(db, "COMMIT") == SQLITE_OK;
    if (!ok) simple(db, "ROLLBACK");
    return ok;
}

// Every commit to the file, whoever makes it, tells the platform that saves changed (the browser
// copies them to its persistent storage after the frame).
int noteCommit(void*) {
    if (eng::hasCurrent()) eng::current().backend().dataChanged();
    return 0;
}

OpenResult openFile(const fs::path& file, sqlite3** out) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return OpenResult::cannotOpen;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    OpenResult result = check(db);
    if (result == OpenResult::ok) {
        // WAL with full sync: each commit is one synced append, as durable as the rollback journal.
        simple(db, "PRAGMA journal_mode = WAL");
        simple(db, "PRAGMA synchronous = FULL");
        if (!acceptsWrites(db)) result = OpenResult::readOnly;
    }
    if (result == OpenResult::ok || result == OpenResult::readOnly) {
        sqlite3_commit_hook(db, noteCommit, nullptr);
        *out = db;
        return result;
    }
    sqlite3_close_v2(db);
    return result;
}

std::string stamp() {
    std::tm t = common::time::localTime(common::time::now());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// Moves the unreadable file (and its journal files, which belong to it) aside; never deletes.
std::optional<fs::path> moveAside(const fs::path& file) {
    fs::path dir = file.parent_path();
    std::string base = "app-unreadable-" + stamp();
    fs::path target = dir / (base + ".db");
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = dir / (base + "-" + std::to_string(n) + ".db");
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path companion = file.string() + suffix;
        if (fs::exists(companion, ec)) fs::rename(companion, target.string() + suffix, ec);
    }
    return target;
}

// Copies every row that can still be read from the old file into the fresh one.
int salvage(const fs::path& kept) {
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(kept.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(old);
        return 0;
    }
    int copied = 0;
    exec("BEGIN");  // one sync for the whole copy
    for (const auto& table : kTables) {
        std::vector<std::string> ours;
        for (const auto& row : query(std::string("PRAGMA table_info(") + table.name + ")"))
            ours.push_back(row.value("name", ""));
        sqlite3_stmt* read = nullptr;
        if (sqlite3_prepare_v2(old, (std::string("SELECT * FROM ") + table.name).c_str(), -1, &read, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(read) == SQLITE_ROW) {
                std::string columns, marks;
                std::vector<json> values;
                for (int i = 0; i < sqlite3_column_count(read); ++i) {
                    std::string name = sqlite3_column_name(read, i);
                    auto known = std::find(ours.begin(), ours.end(), name);
                    if (known == ours.end()) continue;
                    columns += (columns.empty() ? "" : ", ") + *known;
                    marks += marks.empty() ? "?" : ", ?";
                    values.push_back(columnValue(read, i));
                }
                if (values.empty()) break;
                std::string insert = std::string("INSERT OR IGNORE INTO ") + table.name + " (" + columns +
                                     ") VALUES (" + marks + ")";
                if (exec(insert, values) == SQLITE_OK) ++copied;
            }
        }
        sqlite3_finalize(read);
    }
    exec("COMMIT");
    sqlite3_close_v2(old);
    return copied;
}

// A file cut short still says in its header how long it was, and SQLite then refuses even the
// pages that are there. A copy made whole again with blank pages where the cut took them (and no
// log to look for) reads every table whose pages lie before the cut. Empty when the file is no
// database at all.
fs::path readableCopy(const fs::path& kept) {
    std::ifstream in(kept, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 512 || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return {};
    auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t pageSize = (static_cast<std::size_t>(byte(16)) << 8) | byte(17);
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};
    const std::size_t pages = bytes.size() / pageSize;
    std::size_t claimed = 0;
    for (int i = 0; i < 4; ++i) claimed = (claimed << 8) | byte(28 + static_cast<std::size_t>(i));
    // Blank pages where the cut was; a header that claims absurdly more is not believed.
    const std::size_t whole = claimed > pages && claimed <= 4 * pages + 64 ? claimed : pages;
    if (whole == 0) return {};
    bytes.resize(whole * pageSize, '\0');
    for (int i = 0; i < 4; ++i) bytes[28 + i] = static_cast<char>((whole >> (8 * (3 - i))) & 0xff);
    bytes[18] = bytes[19] = 1;  // rollback journal: nothing beside the copy to open
    fs::path copy = kept.string() + "-readable";
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) return {};
    return copy;
}

void tellPlayer(const std::string& title, const std::string& message) {
    eng::logLine("local", title + ": " + message);
    if (eng::hasCurrent()) eng::current().native().showAlert(title, message, {"OK"}, nullptr);
}

void openMemory() {
    auto& s = state();
    sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    s.storage = Storage::memory;
    s.file.clear();
}

void runInMemory(const fs::path& directory) {
    openMemory();
    setupDB();
    tellPlayer(kMemoryTitle,
               "ごめんなさい！記録を保存する場所に書き込めませんでした。このまま遊べますが、"
               "今回の記録はアプリを閉じると消えてしまいます。\n(" +
                   directory.string() + ")");
}

// A file that reads but cannot be written: keep playing on a copy in memory.
void runOnCopy(sqlite3* readable, const fs::path& directory) {
    openMemory();
    if (sqlite3_backup* b = sqlite3_backup_init(state().db, "main", readable, "main")) {
        sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
    }
    sqlite3_close_v2(readable);
    setupDB();
    tellPlayer(kMemoryTitle,
               "ごめんなさい！記録のファイルに書き込めませんでした。これまでの記録で遊べますが、"
               "今回の記録はアプリを閉じると消えてしまいます。\n(" +
                   directory.string() + ")");
}

void recoverBroken(const fs::path& file, const fs::path& directory) {
    auto& s = state();
    auto kept = moveAside(file);
    sqlite3* db = nullptr;
    if (!kept || openFile(file, &db) != OpenResult::ok) {
        if (db) sqlite3_close_v2(db);
        runInMemory(directory);
        return;
    }
    s.db = db;
    s.storage = Storage::recovered;
    s.file = file;
    s.kept = *kept;
    setupDB();
    int copied = salvage(*kept);
    if (fs::path copy = readableCopy(*kept); !copy.empty()) {
        copied += salvage(copy);  // rows already carried over stay as they are
        std::error_code ec;
        fs::remove(copy, ec);
    }
    std::string message = "ごめんなさい！これまでの記録が読めなかったので、新しい記録で始めます。";
    if (copied > 0) message += "読めたところは引き継ぎました。";
    message += "\n元のファイルはここに残してあります：\n" + kept->string();
    tellPlayer(kRecoveredTitle, message);
}

// SQLite's URI form of a path: '%', '?' and '#' would otherwise end or change the path.
std::string fileUri(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri;
}

// A save in a place that takes no writes (a read-only folder, a full disk that cannot hold the
// log's side files): read it as it is, so the player keeps their progress to play with.
sqlite3* openForReading(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    for (const std::string& name : {fileUri(file) + "?mode=ro", fileUri(file) + "?immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
            check(db) == OpenResult::ok)
            return db;
        sqlite3_close_v2(db);
    }
    return nullptr;
}

enum class Claim { ours, taken, unlockable };

// One copy of the game to a documents directory: a second one would write over the first one's
// progress. The lock goes with the process, however it ends.
Claim claimDirectory(const fs::path& directory) {
    auto& s = state();
    if (s.lockFd >= 0) return Claim::ours;
    int fd = ::open((directory / "app.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Claim::unlockable;  // a read-only place: nobody can write there anyway
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Claim::taken : Claim::unlockable;
    }
    s.lockFd = fd;
    return Claim::ours;
}

void refuseSecondCopy(const fs::path& directory) {
    openMemory();
    state().storage = Storage::taken;
    setupDB();
    const std::string message = "みぽみぽたふたふは、ほかのウィンドウですでに起動しています。そちらで遊んでください。\n(" +
                                directory.string() + ")";
    eng::logLine("local", std::string(kTakenTitle) + ": " + message);
    if (eng::hasCurrent())
        eng::current().native().showAlert(kTakenTitle, message, {"OK"}, [](int) {
            if (eng::hasCurrent()) eng::current().requestQuit();
        });
}

void tellUnsaved() {
    auto& s = state();
    if (s.toldUnsaved) return;
    s.toldUnsaved = true;
    tellPlayer(kMemoryTitle,
               "ごめんなさい！記録を書き込めませんでした。空き容量をご確認ください。"
               "このまま遊べます。書き込めるようになりしだい、記録を保存します。");
}

void tellSavedAgain() {
    auto& s = state();
    if (!s.toldUnsaved || s.toldSavedAgain) return;
    s.toldSavedAgain = true;
    tellPlayer(kSavedAgainTitle, "書き込めるようになったので、これまでの記録を保存しました。");
}

// A later write of the same row makes an earlier one waiting beside it needless.
bool supersedes(const Statement& later, const Statement& earlier) {
    if (later.sql != earlier.sql) return false;
    if (later.params == earlier.params) return true;
    return later.sql.rfind("INSERT OR REPLACE", 0) == 0 && !later.params.empty() && !earlier.params.empty() &&
           later.params[0] == earlier.params[0];
}

void keepUnsaved(std::vector<Statement>& waiting, Statement statement) {
    std::erase_if(waiting, [&](const Statement& earlier) { return supersedes(statement, earlier); });
    waiting.push_back(std::move(statement));
}

}  // namespace

void loadFrom(const fs::path& directory) {
    auto& s = state();
    if (s.storage != Storage::closed) return;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (claimDirectory(directory) == Claim::taken) {
        refuseSecondCopy(directory);
        return;
    }
    fs::path file = directory / "app.db";
    sqlite3* db = nullptr;
    switch (openFile(file, &db)) {
        case OpenResult::ok:
            s.db = db;
            s.storage = Storage::file;
            s.file = file;
            setupDB();
            return;
        case OpenResult::readOnly: runOnCopy(db, directory); return;
        case OpenResult::notADatabase: recoverBroken(file, directory); return;
        case OpenResult::cannotOpen:
            if (sqlite3* readable = openForReading(file)) runOnCopy(readable, directory);
            else runInMemory(directory);
            return;
    }
}

void load() {
    if (state().storage != Storage::closed) return;
    if (!eng::hasCurrent()) {
        eng::logLine("local", "no engine to name the documents directory; keeping data in memory");
        openMemory();
        setupDB();
        return;
    }
    loadFrom(eng::current().config().dataDir);
}

void loadInMemory() {
    if (state().storage != Storage::closed) return;
    openMemory();
    setupDB();
}

void reset() {
    if (game::running()) close();
}

void close() {
    auto& s = state();
    if (s.storage == Storage::closed) return;
    if (!s.unsaved.empty() && s.writeDepth == 0) {
        WriteTransaction lastTry;
    }
    if (!s.unsaved.empty())
        eng::logLine("local", std::to_string(s.unsaved.size()) + " writes could not be saved before closing");
    finalizeStatements();
    if (s.db) {
        if (s.storage == Storage::file || s.storage == Storage::recovered)
            sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(s.db);
    }
    if (s.lockFd >= 0) ::close(s.lockFd);
    s = State{};
}

void checkpoint() {
    auto& s = state();
    if (!s.db || s.writeDepth > 0) return;
    if (s.storage == Storage::file || s.storage == Storage::recovered)
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void setupDB() {
    // One transaction: a first launch syncs once instead of once per table.
    const bool own = sqlite3_get_autocommit(handle()) && exec("BEGIN") == SQLITE_OK;
    for (const auto& table : kTables) {
        exec(table.create);
        for (const auto& m : kMigrations)
            if (std::string_view(m.table) == table.name && !hasColumn(m.table, m.column)) exec(m.alter);
    }
    if (own) exec("COMMIT");
}

int exec(const std::string& sql, const std::vector<json>& params) {
    return run(sql, params, [](sqlite3_stmt*) { return true; });
}

std::vector<json> query(const std::string& sql, const std::vector<json>& params) {
    std::vector<json> rows;
    run(sql, params, [&](sqlite3_stmt* stmt) {
        rows.push_back(rowObject(stmt));
        return true;
    });
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::optional<json> getRow(const std::string& sql, const std::vector<json>& params) {
    std::optional<json> first;
    run(sql, params, [&](sqlite3_stmt* stmt) {
        first = rowObject(stmt);
        return false;
    });
    return first;
}

WriteTransaction::WriteTransaction() {
    sqlite3* db = handle();
    auto& s = state();
    if (s.writeDepth++ > 0) return;
    s.group.clear();
    s.writeRefused = false;
    s.ownsBegin = db && sqlite3_get_autocommit(db);
    if (!s.ownsBegin) return;  // inside a transaction of the set-up's own
    const int rc = simple(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        logFailure(db, "BEGIN IMMEDIATE");
        s.writeRefused = true;
        s.ownsBegin = refusedByDisk(rc);
        return;
    }
    s.replaying = true;
    for (const auto& waiting : std::vector<Statement>(s.unsaved)) {
        if (s.writeRefused) break;
        exec(waiting.sql, waiting.params);
    }
    s.replaying = false;
}

WriteTransaction::~WriteTransaction() {
    auto& s = state();
    if (--s.writeDepth > 0 || !s.ownsBegin) return;
    s.ownsBegin = false;
    if (!s.writeRefused) {
        const int rc = simple(s.db, "COMMIT");
        if (rc != SQLITE_OK) {
            logFailure(s.db, "COMMIT");
            s.writeRefused = true;
        }
    }
    if (s.writeRefused) {
        if (!sqlite3_get_autocommit(s.db)) simple(s.db, "ROLLBACK");
        for (auto& statement : s.group) keepUnsaved(s.unsaved, std::move(statement));
        s.group.clear();
        tellUnsaved();
        return;
    }
    s.group.clear();
    const bool hadUnsaved = !s.unsaved.empty();
    s.unsaved.clear();
    s.unsavedValues.clear();
    if (hadUnsaved) tellSavedAgain();
}

bool hasUnsavedWrites() { return !state().unsaved.empty(); }

void noteUnsavedValue(const std::string& key, std::optional<std::string> value) {
    state().unsavedValues[key] = std::move(value);
}

std::optional<std::optional<std::string>> unsavedValue(const std::string& key) {
    const auto& s = state();
    if (s.unsaved.empty() && s.writeDepth == 0) return std::nullopt;
    auto it = s.unsavedValues.find(key);
    if (it == s.unsavedValues.end()) return std::nullopt;
    return it->second;
}

ReadTransaction::ReadTransaction() {
    sqlite3* db = handle();
    if (db && sqlite3_get_autocommit(db)) began_ = simple(db, "BEGIN") == SQLITE_OK;
}

ReadTransaction::~ReadTransaction() {
    if (began_ && state().db) simple(state().db, "COMMIT");
}

sqlite3* handle() {
    if (state().storage == Storage::closed) load();
    return state().db;
}

Storage storage() { return state().storage; }

fs::path path() { return state().file; }

fs::path keptBrokenFile() { return state().kept; }

}  // namespace app::datasource::local
