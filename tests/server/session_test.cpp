// The device id, the server's user id and the session id in the "oauth" table.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "app/datasource/local.hpp"
#include "app/model/session.hpp"
#include "chain_fixture.hpp"
#include "main.hpp"

namespace {

using namespace servertest;
namespace session = app::model::session;

// Capital hexadecimal digits in groups of 8-4-4-4-12, with the third group starting with a fixed
// 4.
const std::regex deviceIdFormat("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[0-9A-F]{4}-[0-9A-F]{12}");

TEST(DeviceId, FormatHoldsAndIdsDoNotRepeat) {
    std::set<std::string> ids;
    std::set<char> at20;
    for (int i = 0; i < 200; ++i) {
        std::string id = session::makeDeviceId();
        ASSERT_TRUE(std::regex_match(id, deviceIdFormat)) << id;
        ids.insert(id);
        // Index 19 is the first digit of the fourth group: 8 + 1 + 4 + 1 + 4 + 1 = 19.
        at20.insert(id[19]);
    }
    // Ids drawn back to back (as two phones starting in the same second would) all differ.
    EXPECT_EQ(ids.size(), 200u);
    // A standard version 4 UUID allows just 8, 9, A or B there, so more than four different digits
    // show that this format does not restrict it.
    EXPECT_GT(at20.size(), 4u);  // position 20 is an ordinary digit
}

using Session = ServerTest;

// A count query yields a row even when nothing matches, so -1 marks a failed query and cannot pass
// for a real count.
int uuidRows() {
    auto row = app::datasource::local::getRow("SELECT COUNT(*) AS n FROM oauth WHERE service_name = 'uuid'");
    return row ? (*row)["n"].get<int>() : -1;
}

TEST_F(Session, FirstLaunchMakesOneDeviceIdAndLaterLaunchesKeepIt) {
    game::start(engine(), {});
    engine().runFrames(3);
    // This must stop the test on failure, because the next line dereferences the row's token.
    ASSERT_EQ(uuidRows(), 1);
    const std::string first = *oauthRow("uuid");
    EXPECT_TRUE(std::regex_match(first, deviceIdFormat)) << first;
    EXPECT_EQ(session::get().uuid, first);

    // The relaunch stands for closing and reopening the game: the oauth table has to survive it,
    // and start must run again.
    headless.relaunch();
    game::start(engine(), {});
    engine().runFrames(3);
    EXPECT_EQ(uuidRows(), 1);
    EXPECT_EQ(*oauthRow("uuid"), first);
    EXPECT_EQ(session::get().uuid, first);
}

TEST_F(Session, LoadReadsStoredIdentifiersAndLeavesAnExistingDeviceId) {
    app::datasource::local::exec("INSERT OR REPLACE INTO oauth (service_name, token) VALUES ('uuid', 'KEEP'), "
                                 "('server-uuid', 'U-7'), ('session', 'S-7')");
    // Drops the values held in memory, so the checks below see what is loaded from the table.
    session::reset();
    EXPECT_EQ(session::get().uuid, "KEEP");
    EXPECT_EQ(session::get().serverUuid, "U-7");
    EXPECT_EQ(session::get().sessionId, "S-7");
    EXPECT_EQ(uuidRows(), 1);
}

TEST_F(Session, StoreServerUuidReplacesTheRow) {
    session::storeServerUUId("first");
    session::storeServerUUId("second");
    EXPECT_EQ(oauthRow("server-uuid"), "second");
    EXPECT_EQ(session::get().serverUuid, "second");
    // The first check could be met from memory alone; after the reset the value has to come from
    // the stored row.
    session::reset();
    EXPECT_EQ(session::get().serverUuid, "second");
}

TEST_F(Session, StoreSessionIdAsAChainStep) {
    struct Case {
        const char* name;
        uncle::Values in;
        bool continues;
        uncle::Values passed;
        std::optional<std::string> row;
    };
    const nlohmann::json answer = {{"session_id", "S-42"}, {"user", 1}};
    // The order matters: the first two cases expect no "session" row, and the last one writes it.
    const Case cases[] = {
        {"no answer", {}, true, {}, std::nullopt},
        {"no session_id", {nlohmann::json{{"user", 1}}}, false, {"Sessid not found in party::storeSessionId"},
         std::nullopt},
        {"session_id", {answer}, true, {answer}, "S-42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<uncle::Values> next, error;
        auto chain = uncle::Uncle::create();
        chain->firstDo(session::storeSessionId)
            .andThen([&](uncle::Uncle&, const uncle::Values& v) { next = v; })
            .onError([&](uncle::Uncle&, const uncle::Values& v) { error = v; });
        // No frames are driven, so the step must finish within run, which hands the case's values
        // to it as the first step.
        chain->run(c.in);
        EXPECT_EQ(next.has_value(), c.continues);
        EXPECT_EQ(c.continues ? *next : *error, c.passed);
        EXPECT_EQ(oauthRow("session"), c.row);
    }
    EXPECT_EQ(session::get().sessionId, "S-42");
}

}  // namespace
