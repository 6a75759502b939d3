#pragma once
// A headless engine pointed at a loopback game server, and a way to run a task chain against
// it: the chain's steps and error handler are recorded, frames are driven until it ends, and the
// stretches of virtual time with no transfer in flight (the pauses before a retry) are measured.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "app/common/globals.hpp"
#include "app/common/settings.hpp"
#include "app/datasource/local.hpp"
#include "app/model/server.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "eng/net.hpp"
#include "fake_server.hpp"
#include "support/headless.hpp"
#include "uncle.hpp"

namespace servertest {

inline constexpr const char* kToken = "00112233445566778899aabbccddeeff";

struct ChainRun {
    std::vector<uncle::Values> nexts;   ///< values of each call of the step after the operation
    std::vector<uncle::Values> errors;  ///< values of each call of the error handler
    std::vector<double> pauses;         ///< ms of virtual time between a transfer's end and the next start
    bool finished() const { return !nexts.empty() || !errors.empty(); }
};

class ServerTest : public testing::Test {
protected:
    testsupport::Headless headless;
    FakeServer server;

    ServerTest() {
        app::common::settings::apply({{"domain", server.url("/")},
                                      {"reviewDomain", "http://127.0.0.1:1/"},
                                      {"requestToken", kToken},
                                      {"spreadsheetExport", server.url("/export")},
                                      {"versionSheetId", "version-sheet"},
                                      {"masterSheetId", "master-sheet"}});
        app::common::globals().domain = app::common::settings::get().domain;
    }

    eng::Engine& engine() { return headless.engine(); }

    /// A step that sends one request through the request model.
    static uncle::Step call(std::string path, std::string method, nlohmann::json params = nlohmann::json::object()) {
        return [=](uncle::Uncle& chain, const uncle::Values&) { app::model::server::request(path, method, chain, params); };
    }

    /// Runs operation as the first step of a chain, then a recording step, until either that step
    /// or the error handler has run (10 s of real time at most), then 20 frames more.
    ChainRun runChain(uncle::Step operation, int retryLimit = 3) {
        ChainRun out;
        auto chain = uncle::Uncle::create();
        chain->retryFor(retryLimit)
            .firstDo(std::move(operation))
            .andThen([&out](uncle::Uncle&, const uncle::Values& v) { out.nexts.push_back(v); })
            .onError([&out](uncle::Uncle&, const uncle::Values& v) { out.errors.push_back(v); });
        chain->run();
        chain.reset();  // the chain must keep itself alive while it waits
        std::optional<double> idleSince;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!out.finished() && std::chrono::steady_clock::now() < deadline) {
            engine().runFrames(1);
            const bool inFlight = engine().http().pending() > 0;
            if (!inFlight && !idleSince && !out.finished()) idleSince = engine().now();
            if (inFlight && idleSince) {
                out.pauses.push_back(engine().now() - *idleSince);
                idleSince.reset();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(out.finished()) << "the chain did not end within 10 s";
        for (int i = 0; i < 20; ++i) {
            engine().runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return out;
    }

    /// The token of an "oauth" row, or nothing when the row is missing.
    static std::optional<std::string> oauthRow(const std::string& name) {
        auto row = app::datasource::local::getRow("SELECT token FROM oauth WHERE service_name = ?", {name});
        if (!row) return std::nullopt;
        return (*row)["token"].get<std::string>();
    }
};

/// A pause before a retry lasts 200 ms, give or take the frame in which the timer fires.
inline void expectRetryPause(double ms) {
    EXPECT_GE(ms, app::model::server::RETRY_DELAY_MS - 1);
    EXPECT_LE(ms, app::model::server::RETRY_DELAY_MS + eng::Engine::frameMs + 1);
}

}  // namespace servertest
