// The version sheet and the master sheet of the published spreadsheet.
#include <gtest/gtest.h>

#include "app/model/server/master.hpp"
#include "chain_fixture.hpp"

namespace {

using namespace servertest;
namespace sheets = app::model::server::master;

// Drives the two sheet steps, info and master, as chains against a fake server and checks what
// they leave in the global cache. Each test sets the replies with setDefault or script, runs one
// step through runChain, and then reads the recorded nexts, errors and pauses beside the cache,
// the open alerts and the requests seen. The cache is shared with the code under test, so the
// tests seed it before a run, and the loops that depend on a value reset it between cases.
const char* const kUpdateTitle = "最新のアップデートがあります";

Reply csv(std::string text) { return {200, std::move(text), "text/csv"}; }

struct VersionCase {
    const char* platform;
    const char* version;
    bool alert;
    bool isAm;
};

class VersionSheet : public ServerTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionSheet, AppliesTheFirstDataRow) {
    const VersionCase c = GetParam();
    engine().native().setPlatform(c.platform);
    app::common::settings::apply({{"storeUrlIos", "https://store.example/ios"}});
    // The two data rows differ in both columns, so taking the last row instead of the first would
    // give 999 and "later" and fail the checks below.
    server.setDefault(csv(std::string("version,mode\n") + c.version + ",review\n999,later\n"));
    ChainRun run = runChain(sheets::info);
    ASSERT_EQ(run.nexts.size(), 1u);  // resumed at once, also while an alert is open

    const auto& cache = app::common::globals().cache;
    EXPECT_EQ(cache.mode, "review");
    EXPECT_EQ(cache.version, std::stod(c.version));
    EXPECT_EQ(cache.isAm, c.isAm);
    auto alerts = engine().native().openAlerts();
    ASSERT_EQ(alerts.size(), c.alert ? 1u : 0u);
    if (c.alert) {
        EXPECT_EQ(alerts[0].title, kUpdateTitle);
        EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
        // The store page may open only on the press, so nothing must have been opened while the
        // alert is just showing.
        EXPECT_TRUE(engine().native().openedURLs().empty());
        // Buttons count from 1, so this presses the single OK.
        engine().native().pressAlertButton(1);
        EXPECT_EQ(engine().native().openedURLs(), std::vector<std::string>{"https://store.example/ios"});
    }

    const Seen fetch = server.seen().at(0);
    EXPECT_EQ(fetch.path, "/export");
    // The whole multimap is compared, so an extra or repeated parameter fails as well as a missing
    // one.
    EXPECT_EQ(fetch.query, (std::multimap<std::string, std::string>{{"format", "csv"}, {"gid", "version-sheet"}, {"t", "1"}}));
    EXPECT_EQ(fetch.header("Content-Type"), "text/csv");
}

// The versions lie one below, at and one above 102, the api_version that the version check sends.
// 101 sets isAm on both platforms, 102 does nothing more, and 103 raises the alert on ios but not
// on android. The names come out as "ios_101", since gtest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(Versions, VersionSheet,
                         testing::Values(VersionCase{"ios", "101", false, true}, VersionCase{"ios", "102", false, false},
                                         VersionCase{"ios", "103", true, false},
                                         VersionCase{"android", "101", false, true},
                                         VersionCase{"android", "102", false, false},
                                         VersionCase{"android", "103", false, false}),
                         [](const auto& info) { return std::string(info.param.platform) + "_" + info.param.version; });

using Sheets = ServerTest;

TEST_F(Sheets, VersionThatIsNoNumberOrMissingRowOnlyContinues) {
    struct Case {
        const char* name;
        const char* text;
        const char* mode;
        std::optional<double> version;
    };
    // Without a data row nothing is stored; a version that is no number is stored as none.
    const Case cases[] = {{"not a number", "version,mode\nsoon,normal\n", "normal", std::nullopt},
                          {"header only", "version,mode\n", "before", 5}};
    auto& cache = app::common::globals().cache;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are seeded again for each case. "before" and 5 survive only if the step
        // wrote nothing, as with the header alone, while "soon" must turn the 5 into no value.
        cache.mode = "before";
        cache.version = 5;
        server.setDefault(csv(c.text));
        ChainRun run = runChain(sheets::info);
        EXPECT_EQ(run.nexts.size(), 1u);
        EXPECT_EQ(cache.mode, c.mode);
        EXPECT_EQ(cache.version, c.version);
        EXPECT_FALSE(cache.isAm);
        EXPECT_TRUE(engine().native().openAlerts().empty());
    }
}

TEST_F(Sheets, MasterSheetKeepsTheLaterRowOfARepeatedName) {
    auto& master = app::common::globals().cache.master;
    master["gone"] = {{"name", "gone"}};
    // The second row tests the quoting: its name holds a comma and doubled quotes, which are read
    // back as single ones. It also ends one field short of the header, which must not cost the
    // row.
    server.setDefault(csv("id,name,version,lock_version,note\n"
                          "1,stage,3,0,x\n"
                          "2,\"chars, \"\"all\"\"\",1,0\n"
                          "3,stage,4,1,y\n"));
    ChainRun run = runChain(sheets::master);
    ASSERT_EQ(run.nexts.size(), 1u);
    EXPECT_EQ(server.seen().at(0).query.find("gid")->second, "master-sheet");
    ASSERT_EQ(master.size(), 2u);  // the earlier map is replaced, not merged
    using Row = std::map<std::string, std::string>;
    // The row is compared whole, so it also shows that the note column is not stored.
    EXPECT_EQ(master["stage"], (Row{{"id", "3"}, {"name", "stage"}, {"version", "4"}, {"lock_version", "1"}}));
    EXPECT_EQ(master["chars, \"all\""].at("id"), "2");
}

TEST_F(Sheets, UnreadableSheetReachesTheErrorHandlerAndKeepsTheCache) {
    auto& cache = app::common::globals().cache;
    cache.master["kept"] = {{"name", "kept"}};
    cache.mode = "before";
    // The quote before "open" is never closed, so the text ends inside a field.
    const char* broken = "id,name\n1,\"open\n";
    for (uncle::Step op : {uncle::Step(sheets::master), uncle::Step(sheets::info)}) {
        server.setDefault(csv(broken));
        ChainRun run = runChain(op);
        ASSERT_EQ(run.errors.size(), 1u);
        ASSERT_EQ(run.errors[0].size(), 1u);
        EXPECT_NE(run.errors[0][0].get<std::string>().find("unmatched quote"), std::string::npos) << run.errors[0][0];
        EXPECT_TRUE(run.nexts.empty());
    }
    EXPECT_EQ(cache.master.size(), 1u);
    EXPECT_EQ(cache.mode, "before");
}

TEST_F(Sheets, FailedFetchIsSentAgainAtOnceOn401AndAfterAPauseOtherwise) {
    struct Case {
        const char* name;
        Reply failure;
        bool paused;
    };
    // An empty body counts as a failed fetch even with status 200.
    const Case cases[] = {{"401", {401, "", "text/plain"}, false},
                          {"503 with a page", {503, "<html>busy</html>", "text/html"}, true},
                          {"empty body", {200, "", "text/csv"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One failure is followed by a good sheet, so a single resume with mode "normal" means
        // that the step repeated the request by itself.
        server.script({c.failure, csv("version,mode\n102,normal\n")});
        ChainRun run = runChain(sheets::info);
        ASSERT_EQ(run.nexts.size(), 1u);
        EXPECT_EQ(app::common::globals().cache.mode, "normal");
        ASSERT_EQ(run.pauses.size(), c.paused ? 1u : 0u);
        if (c.paused) expectRetryPause(run.pauses[0]);
        // Without this, the "normal" stored by one case would satisfy the check of the next.
        app::common::globals().cache.mode.clear();
    }
}

TEST_F(Sheets, FetchThatKeepsFailingEndsOverTheLimit) {
    server.setDefault({500, "", "text/plain"});
    ChainRun run = runChain(sheets::master);
    // The first request and three retries make four; the error handler is then called once.
    EXPECT_EQ(server.seen().size(), 4u);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0], (uncle::Values{"Retry over limit. Abort..."}));
}

}  // namespace
