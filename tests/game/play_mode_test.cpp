// Modes come in as text from records, scene parameters and the command line: only the exact
// spellings name a mode, and each spelling reads back as itself.
#include <gtest/gtest.h>

#include "app/common/play_mode.hpp"

namespace {

using app::PlayMode;

TEST(PlayMode, OnlyTheExactSpellingsNameAMode) {
    const struct {
        const char* text;
        std::optional<PlayMode> mode;
    } cases[] = {
        {"level", PlayMode::level},  {"timeattack", PlayMode::timeattack}, {"challenge", PlayMode::challenge},
        {"", std::nullopt},          {"Level", std::nullopt},              {"time attack", std::nullopt},
        {"level ", std::nullopt},    {"levels", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(app::parsePlayMode(c.text), c.mode);
        if (c.mode) {
            EXPECT_STREQ(app::modeName(*c.mode), c.text);
        }
    }
}

}  // namespace
