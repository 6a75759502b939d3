// A second game in the same process starts from nothing: what the first one set up (its
// settings, database, globals) went with its engine.
#include <gtest/gtest.h>

#include <fstream>

#include "app/common/globals.hpp"
#include "app/common/settings.hpp"
#include "app/datasource/local.hpp"
#include "eng/engine.hpp"
#include "main.hpp"
#include "support/headless.hpp"

namespace {

namespace local = app::datasource::local;

TEST(SecondGame, StartsWithNothingOfTheFirst) {
    const auto defaults = app::common::settings::Settings{};
    {
        testsupport::Headless first;
        const auto settings = first.dataDir() / "settings.json";
        std::ofstream(settings) << R"({"domain": "https://first.example/"})";
        game::start(first.engine(), game::LaunchOptions{settings, true});
        first.engine().runFrames(120);
        ASSERT_EQ(app::common::settings::get().domain, "https://first.example/");
        ASSERT_NE(local::storage(), local::Storage::closed);
    }

    testsupport::Headless second;
    EXPECT_EQ(app::common::settings::get().domain, defaults.domain);
    EXPECT_EQ(local::storage(), local::Storage::closed);
    EXPECT_TRUE(app::common::globals().panelStack.empty());
    EXPECT_FALSE(app::common::globals().loading.lock());
}

}  // namespace
