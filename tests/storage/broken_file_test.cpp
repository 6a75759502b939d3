// Unreadable or unwritable save files: the game starts anyway, keeps the old file, says so once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "app/common/time.hpp"
#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;
namespace local = app::datasource::local;
namespace kv = app::model::kvstrage;

namespace {

// Replaces the whole file. Binary mode keeps the bytes exactly as given, which the byte-for-byte
// comparisons rely on.
void writeAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Builds the time part of a kept file's name in the local zone, so the expected name matches
// wherever the test runs. Where local time is UTC, 1401996780 gives 20140605-193300.
std::string localStamp(app::common::time::Seconds at) {
    std::tm t = app::common::time::localTime(at);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
    return buf;
}

// Fixture that breaks app.db in some way, launches, and looks at the storage state, the alerts and
// the files left behind. The clock stands still throughout, so the name of a kept file can be
// foretold.
class BrokenFile : public LaunchedStore {
protected:
    void SetUp() override {
        LaunchedStore::SetUp();
        // 2014-06-05 19:33:00 UTC; the kept file's name carries the local date and time.
        app::common::time::setClock([] { return app::common::time::Seconds{1401996780}; });
    }
    // The real clock returns only after the base class has cleaned up.
    void TearDown() override {
        LaunchedStore::TearDown();
        app::common::time::reset();
    }

    // A real save file with progress in it, closed again.
    void makeSaveFile() {
        // A test may call this before any launch, when there is no engine yet; an existing one is
        // reused.
        if (!engine) engine = std::make_unique<eng::Engine>(eng::EngineConfig{}, eng::makeHeadlessBackend());
        local::loadFrom(dir.path());
        kv::set("diary-point", 30);
        kv::set("level-star1", 3);
        // One transaction makes a single commit of the 300 rows. They only add bulk, so that the
        // file spans several pages and can be cut or damaged away from the progress.
        local::exec("BEGIN");
        for (int i = 0; i < 300; ++i)
            local::exec("INSERT INTO master (name, created_at, updated_at) VALUES (?, 'a', 'b')", {"row" + std::to_string(i)});
        local::exec("COMMIT");
        // Closes the database, so the test can read and overwrite the file from outside.
        local::reset();
    }

    using LaunchedStore::launch;
    // The using line above keeps the base overload visible; without it this one would hide
    // launch(path), which it calls itself.
    void launch() { launch(dir.path()); }

    std::vector<eng::AlertInfo> alerts() { return engine->native().openAlerts(); }

    void expectFreshDatabaseWorks() {
        EXPECT_EQ(local::path(), dir / "app.db");
        kv::set("after", "ok");
        EXPECT_EQ(kv::get("after"), "ok");
        EXPECT_FALSE(local::query("PRAGMA table_info(scene_text)").empty());
    }

};

}  // namespace

TEST_F(BrokenFile, ForeignFileIsKeptAsideAndReplaced) {
    // Plain text without an SQLite header, so there is nothing to recover from it.
    const std::string foreign = "This is not a database, it is a note the player left here.\n";
    writeAll(dir / "app.db", foreign);

    launch();

    EXPECT_EQ(local::storage(), local::Storage::recovered);
    const fs::path kept = local::keptBrokenFile();
    EXPECT_EQ(kept.parent_path(), dir.path());
    EXPECT_EQ(kept.filename(), "app-unreadable-" + localStamp(1401996780) + ".db");
    EXPECT_EQ(readAll(kept), foreign);
    auto told = alerts();
    ASSERT_EQ(told.size(), 1u);
    // The player must be told the full path of the kept file, or they couldn't find it.
    EXPECT_NE(told[0].message.find(kept.string()), std::string::npos);
    EXPECT_EQ(told[0].buttons, std::vector<std::string>{"OK"});
    expectFreshDatabaseWorks();
    // Nothing may appear as progress when the old file held none.
    EXPECT_FALSE(kv::get("diary-point"));

    // The next launch finds a sound file and says nothing.
    launch();
    // Storage::file rather than recovered shows that the repair was lasting, and the value written
    // after it is still there.
    EXPECT_EQ(local::storage(), local::Storage::file);
    EXPECT_EQ(kv::get("after"), "ok");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(BrokenFile, TruncatedFileIsKeptAsideAndWhatCanBeReadIsCarriedOver) {
    makeSaveFile();
    const std::string whole = readAll(dir / "app.db");
    // Guards the test itself: a very small file cut in half could lose the progress too.
    ASSERT_GT(whole.size(), 8192u);
    // Keeps the first half, so a file of 40960 bytes is left with 20480.
    writeAll(dir / "app.db", whole.substr(0, whole.size() / 2));

    launch();

    EXPECT_EQ(local::storage(), local::Storage::recovered);
    EXPECT_EQ(alerts().size(), 1u);
    // The kept file must equal the broken one byte for byte; recovery may read it but not alter
    // it.
    EXPECT_EQ(readAll(local::keptBrokenFile()), whole.substr(0, whole.size() / 2));
    // The progress sits in the first half, before the cut: it is carried over.
    EXPECT_EQ(kv::get("diary-point"), "30");
    EXPECT_EQ(kv::get("level-star1"), "3");
    EXPECT_NE(alerts()[0].message.find("引き継ぎました"), std::string::npos);
    expectFreshDatabaseWorks();
}

TEST_F(BrokenFile, DamagedPageElsewhereStillCarriesTheProgressOver) {
    makeSaveFile();
    int page = 0, pageSize = 0;
    {
        local::loadFrom(dir.path());
        // Asks SQLite where the table of filler rows has its root page, so that the damage hits
        // that table and not the progress.
        page = (*local::getRow("SELECT rootpage FROM sqlite_master WHERE name = 'master'"))["rootpage"];
        pageSize = (*local::getRow("PRAGMA page_size"))["page_size"];
        local::reset();
    }
    std::string bytes = readAll(dir / "app.db");
    // SQLite numbers pages from 1, so page 5 with a size of 4096 starts at byte 16384 and ends at
    // 20479. The whole page is overwritten, while the file keeps its length and its header.
    for (int i = 0; i < pageSize; ++i) bytes[static_cast<std::size_t>((page - 1) * pageSize + i)] = '\x5a';
    writeAll(dir / "app.db", bytes);

    launch();

    // The header is sound here, so launching has to notice damage deeper in the file.
    EXPECT_EQ(local::storage(), local::Storage::recovered);
    EXPECT_EQ(kv::get("diary-point"), "30");
    EXPECT_EQ(kv::get("level-star1"), "3");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].message.find("引き継ぎました"), std::string::npos);
}

// With the clock standing still both kept files get the same time stamp, so the second needs a
// different name or it would replace the first.
TEST_F(BrokenFile, TwoBreaksInTheSameSecondKeepBothFiles) {
    writeAll(dir / "app.db", "first broken file, long enough to be more than a header of a database file....");
    launch();
    // Closes the fresh database before its file is overwritten with the second broken content.
    local::reset();
    writeAll(dir / "app.db", "second broken file, long enough to be more than a header of a database file...");
    launch();
    int kept = 0;
    // Counts names that begin with the prefix and end in .db; rfind with position 0 matches only
    // at the start.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().rfind("app-unreadable-", 0) == 0 &&
            entry.path().extension() == ".db")
            ++kept;
    EXPECT_EQ(kept, 2);
}

TEST_F(BrokenFile, UnwritablePlaceRunsInMemory) {
    // A plain file where the documents directory should be: nothing can be created beneath it,
    // whoever runs the test.
    writeAll(dir / "blocked", "x");
    launch(dir / "blocked" / "documents");

    EXPECT_EQ(local::storage(), local::Storage::memory);
    // No file backs this storage, so there is no path to report.
    EXPECT_TRUE(local::path().empty());
    kv::set("diary-point", 5);
    EXPECT_EQ(kv::get("diary-point"), "5");
    // The schema must be made in memory too.
    EXPECT_FALSE(local::query("PRAGMA table_info(kvstorage)").empty());
    auto told = alerts();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].title, "記録を保存できません");
    // The file in the way must be left as it was.
    EXPECT_EQ(readAll(dir / "blocked"), "x");
}

namespace {
// Marks a file immutable (even root cannot write it) for the life of the guard.
class Immutable {
public:
    // Remembers whether chattr succeeded; it fails without the rights or on a file system that
    // lacks the flag.
    explicit Immutable(const fs::path& file) : file_(file) {
        ok_ = std::system(("chattr +i '" + file_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    // Clears the flag only if it was set here. Left on, it would keep the file from being deleted
    // with the test's directory.
    ~Immutable() {
        if (ok_) std::system(("chattr -i '" + file_.string() + "' 2>/dev/null").c_str());
    }
    bool ok() const { return ok_; }

private:
    fs::path file_;
    bool ok_ = false;
};
}  // namespace

TEST_F(BrokenFile, ReadOnlyFileIsPlayedFromACopyInMemory) {
    makeSaveFile();
    const std::string before = readAll(dir / "app.db");
    // Local to the test body, so the flag is gone again before TearDown runs.
    Immutable guard(dir / "app.db");
    if (!guard.ok()) GTEST_SKIP() << "chattr +i is not available here";

    launch();

    EXPECT_EQ(local::storage(), local::Storage::memory);
    EXPECT_EQ(kv::get("diary-point"), "30");  // the progress so far is there to play with
    kv::set("diary-point", 31);
    EXPECT_EQ(kv::get("diary-point"), "31");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].title, "記録を保存できません");
    local::reset();
    // Playing on in memory, including the write of 31, must not have changed a byte of the file.
    EXPECT_EQ(readAll(dir / "app.db"), before);
}
