// The two on/off switches: defaults, how a stored row reads, and survival across restarts.
#include <optional>

#include "app/datasource/local.hpp"
#include "sound_fixture.hpp"

namespace local = app::datasource::local;

namespace {

// Function pointers let the same loops hold both models to the same rules, while the table name
// reaches their stored rows through SQL. The tests change a switch through the model or write rows
// directly, then compare what the model reports with what the table holds.
struct Model {
    const char* table;
    void (*load)();
    bool (*isEnable)();
    void (*enable)();
    void (*disable)();
};

const Model kModels[] = {
    {"bgm", bgm::load, bgm::isEnable, bgm::enable, bgm::disable},
    {"se", se::load, se::isEnable, se::enable, se::disable},
};

// Returns -1 when the query yields no row, so a failed count cannot pass for an empty table's 0.
long long rowCount(const char* table) {
    auto row = local::getRow(std::string("SELECT COUNT(*) AS n FROM ") + table);
    return row ? (*row)["n"].get<long long>() : -1;
}

TEST_F(SoundTest, FreshInstallHasBothSwitchesOnWithoutRows) {
    launch();
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.table);
        EXPECT_TRUE(m.isEnable());
        EXPECT_EQ(rowCount(m.table), 0);
    }
    EXPECT_FALSE(se::aseActive());
}

TEST_F(SoundTest, StoredRowDecidesTheSwitchAtLoad) {
    struct Case {
        std::vector<int> rows;
        bool on;
    };
    // Only a missing row or a lone 1 reads as on: 2 is off although nonzero, and 0 with 1 is off
    // although one row says on.
    const Case cases[] = {{{}, true}, {{1}, true}, {{0}, false}, {{2}, false}, {{0, 1}, false}};
    for (const Model& m : kModels) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.table) + " rows " + std::to_string(c.rows.size()));
            // Each case needs its own fresh database and reset models, or the table would already
            // exist and load would not read the new rows.
            boot();
            local::exec(std::string("CREATE TABLE ") + m.table + " (is_enable INTEGER PRIMARY KEY DEFAULT 1)");
            for (int v : c.rows) local::exec(std::string("INSERT INTO ") + m.table + " (is_enable) VALUES (?)", {v});
            m.load();
            EXPECT_EQ(m.isEnable(), c.on);
        }
    }
}

TEST_F(SoundTest, SwitchesSurviveARestartAndKeepOneRow) {
    launch();
    // Off, on, off: three changes must still leave one row, holding the last state.
    for (const Model& m : kModels) m.disable();
    for (const Model& m : kModels) m.enable();
    for (const Model& m : kModels) m.disable();
    restart();
    for (const Model& m : kModels) {
        SCOPED_TRACE(m.table);
        EXPECT_FALSE(m.isEnable());
        EXPECT_EQ(rowCount(m.table), 1);
    }
    for (const Model& m : kModels) m.enable();
    restart();
    for (const Model& m : kModels) EXPECT_TRUE(m.isEnable()) << m.table;
}

TEST_F(SoundTest, SwitchesAreReadOnlyAtLoad) {
    launch();
    // The row is changed behind the loaded model, which must keep its state in memory.
    local::exec("DELETE FROM se");
    local::exec("INSERT INTO se (is_enable) VALUES (0)");
    se::load();  // a second load changes nothing
    EXPECT_TRUE(se::isEnable());
}

}  // namespace
