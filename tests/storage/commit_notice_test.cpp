// Every commit to the save file tells the backend that saves changed (the browser copies them to
// its persistent storage after the frame); reads and a save kept in memory tell it nothing.
#include <gtest/gtest.h>

#include <functional>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "temp_dir.hpp"

namespace local = app::datasource::local;
namespace kv = app::model::kvstrage;

namespace {

// The headless backend, counting what the game says about its saves.
class CountingBackend final : public eng::Backend {
public:
    // The count belongs to the test and is held by reference, so it must outlive the engine that
    // owns this backend.
    explicit CountingBackend(int& changes) : inner_(eng::makeHeadlessBackend()), changes_(changes) {}
    bool isHeadless() const override { return true; }
    bool open(const eng::EngineConfig& c, eng::Assets& a) override { return inner_->open(c, a); }
    eng::Renderer* renderer() override { return inner_->renderer(); }
    void pixelSize(int& w, int& h) const override { inner_->pixelSize(w, h); }
    SDL_Surface* readPixels() override { return inner_->readPixels(); }
    // Counted here and not passed on to the inner backend.
    void dataChanged() override { ++changes_; }

private:
    std::unique_ptr<eng::Backend> inner_;
    int& changes_;
};

// One row of the table: a label for failure messages, the action, and whether the backend must
// hear of it.
struct Case {
    const char* what;
    std::function<void()> act;
    bool tells;
};

}  // namespace

TEST(CommitNotice, WritesTellTheBackendAndReadsDoNot) {
    const Case cases[] = {
        {"a key set", [] { kv::set("level-star1", 3); }, true},
        {"a statement of its own", [] { local::exec("INSERT INTO master (name, created_at, updated_at) VALUES ('a', 'b', 'c')"); }, true},
        {"a transaction, at its commit", [] {
             local::exec("BEGIN");
             kv::set("diary-point", 5);
             kv::set("current-char", 2);
             local::exec("COMMIT");
         }, true},
        {"a read", [] { (void)kv::get("level-star1"); }, false},
        {"a rolled back write", [] {
             // No commit ever happens, so the write inside must stay unannounced.
             local::exec("BEGIN");
             kv::set("diary-point", 9);
             local::exec("ROLLBACK");
         }, false},
    };
    // Declared before the engine, so the directory outlives it.
    TempDir dir;
    int changes = 0;
    // Drops any database left open by an earlier test.
    local::reset();
    {
        eng::EngineConfig config;
        config.dataDir = dir.path();
        eng::Engine engine(config, std::make_unique<CountingBackend>(changes));
        local::load();
        // In memory nothing would be told, and the read cases would pass for the wrong reason.
        ASSERT_EQ(local::storage(), local::Storage::file);
        for (const auto& c : cases) {
            // Zeroed for each case, so commits made by load() or by earlier cases don't count.
            changes = 0;
            c.act();
            // At least one, since an action may commit more than once; silence must be exact.
            if (c.tells)
                EXPECT_GE(changes, 1) << c.what;
            else
                EXPECT_EQ(changes, 0) << c.what;
        }
        // Closes the database while the engine and its backend still exist.
        local::reset();
    }
}

TEST(CommitNotice, ASaveInMemoryTellsNothing) {
    int changes = 0;
    local::reset();
    {
        eng::EngineConfig config;
        eng::Engine engine(config, std::make_unique<CountingBackend>(changes));
        local::loadInMemory();
        kv::set("level-star1", 3);
        // The count is not zeroed after loading, so commits made while the schema is set up must
        // be silent too.
        EXPECT_EQ(changes, 0);
        local::reset();
    }
}
