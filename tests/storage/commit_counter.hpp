/*
 * Hands SQLite's commit hook a pointer to this object, whose tally it raises; copying is barred
 * because the hook holds that address.
 */
#pragma once
// Counts the commits of the game's database connection while it lives.
#include <sqlite3.h>

#include "app/datasource/local.hpp"

class CommitCounter {
public:
    CommitCounter() { sqlite3_commit_hook(app::datasource::local::handle(), &CommitCounter::onCommit, this); }
    ~CommitCounter() { sqlite3_commit_hook(app::datasource::local::handle(), nullptr, nullptr); }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;
    int commits() const { return commits_; }

private:
    static int onCommit(void* self) {
        ++static_cast<CommitCounter*>(self)->commits_;
        // Zero lets the commit proceed; nonzero would make it a rollback.
        return 0;
    }
    int commits_ = 0;
};
