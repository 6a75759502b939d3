#pragma once
// The game's one local SQLite database, "app.db" in the documents directory. Opened once, set up
// with the whole schema, and closed (checkpointed into app.db) when the game quits. A write outside
// a WriteTransaction commits by itself, so it is on disk when the call returns; a player action
// that writes several values wraps them in one WriteTransaction. A write the disk refuses is kept
// in memory and tried again with the next write and at close. Values always travel as bound
// parameters; no statement text is ever built from a value.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace app::datasource::local {

/// How the database is being kept for this run.
enum class Storage {
    closed,    ///< not loaded yet
    file,      ///< "app.db" opened or created normally
    recovered, ///< the old file was unreadable: moved aside, a fresh file is in use
    memory,    ///< no file could be used: progress lives in memory and is lost at exit
    taken,     ///< another copy of the game holds the documents directory: nothing is loaded or written
};

/// Opens "app.db" in the engine's documents directory and sets up the schema; a second call
/// does nothing. Never fails: an unreadable file is moved aside (kept, never deleted) and
/// replaced, and when no file can be used the game runs on an in-memory database. Either case
/// tells the player once with a native alert.
void load();
/// As load(), in the given directory (created when missing). For tools and benchmarks.
void loadFrom(const std::filesystem::path& directory);
/// A private database in memory, silently (the autoplay bot's choice: nothing it plays is kept, and
/// copies of the process cannot share a file); a second call, or any load after it, does nothing.
void loadInMemory();
/// Closes the database and forgets it, so the next load opens it afresh (for tests).
void reset();
/// Tries the writes still waiting once more, moves everything from the write-ahead log into
/// app.db, closes the database and lets go of the documents directory. Safe to repeat; a later
/// statement opens the database again.
void close();
/// Moves the write-ahead log into app.db (the game is going to the background, where it may be
/// killed without a word).
void checkpoint();

/// Creates every table and column of the schema that is not there yet; harmless to repeat.
void setupDB();

/// Runs one statement with its values bound in order and returns SQLite's result code
/// (SQLITE_OK on success; a text holding two statements is refused with SQLITE_MISUSE).
/// Loads the database first when needed.
int exec(const std::string& sql, const std::vector<nlohmann::json>& params = {});
/// Runs one query; every row as an object of column name to value (integers and reals as numbers,
/// text as strings, NULL as null), the LAST row of the result first. Empty on failure.
std::vector<nlohmann::json> query(const std::string& sql, const std::vector<nlohmann::json>& params = {});
/// The first row of the query, or nothing when it has no row or fails.
std::optional<nlohmann::json> getRow(const std::string& sql, const std::vector<nlohmann::json>& params = {});

/// One player action's writes as one commit: all of them are on disk, or none. Nests: only the
/// outermost commits. A commit the disk refuses keeps the writes in memory for the next try and
/// tells the player once per run that progress is not being saved (and once when it is again).
class WriteTransaction {
public:
    WriteTransaction();
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
};

/// True while some write of this run is not on disk yet.
bool hasUnsavedWrites();
/// Key-value rows written but not on disk yet: the store reads them from here first. A value of
/// nothing means the row was deleted.
void noteUnsavedValue(const std::string& key, std::optional<std::string> value);
std::optional<std::optional<std::string>> unsavedValue(const std::string& key);

/// Groups reads into one read transaction (one lock instead of one per statement). Nests
/// harmlessly: inside an open transaction it does nothing.
class ReadTransaction {
public:
    ReadTransaction();
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    bool began_ = false;
};

/// The open connection (loads first when needed).
sqlite3* handle();
/// How the data is kept this run.
Storage storage();
/// The database file in use; empty when in memory or closed.
std::filesystem::path path();
/// Where an unreadable old file was moved to in this run; empty when nothing was moved.
std::filesystem::path keptBrokenFile();

}  // namespace app::datasource::local
