// A second game in the same process starts from nothing: what the first one set up (its stage
// links, continue offer, settings, database, globals) went with its engine.
#include <gtest/gtest.h>

#include <fstream>

#include "app/common/globals.hpp"
#include "app/common/settings.hpp"
#include "app/datasource/local.hpp"
#include "app/view/stage_links.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/trace.hpp"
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

    // The first game wired the real pause panel into the stage; here the stage's own default
    // answers, with its trace line and nothing drawn.
    auto view = eng::newGroup(second.engine().root());
    app::view::stage::links().openPausePanel(*view, {{"mode", "level"}, {"level", 1}});
    const auto panels = second.engine().trace().linesOf("panel");
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]["name"], "pause");
    EXPECT_EQ(view->numChildren(), 0);
}

}  // namespace
