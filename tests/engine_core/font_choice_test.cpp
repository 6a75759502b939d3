// The font of a name is the first candidate of the table that really opens: a file that is there
// but is no font must not win over a working fallback, or the score would not show. Fallbacks come
// from the table's "default" entry only; the engine knows no font files of its own.
#include <gtest/gtest.h>

#include <fstream>

#include "eng/assets.hpp"
#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "support/headless.hpp"

namespace {

constexpr const char* kNoto = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

TEST(FontChoice, TheFirstCandidateThatOpensIsChosen) {
    if (!std::filesystem::is_regular_file(kNoto)) GTEST_SKIP() << "the Noto CJK font is not installed";
    testsupport::Headless headless;
    auto& assets = headless.engine().assets();
    const auto junk = headless.dataDir() / "cut-short.ttf";
    {
        std::ofstream out(junk, std::ios::binary);
        out << "OTTO this file ends long before a font would";
    }
    const struct {
        const char* what;
        std::vector<std::filesystem::path> candidates;
    } cases[] = {
        {"a broken file first", {junk, kNoto}},
        {"a missing file first", {headless.dataDir() / "absent.ttf", kNoto}},
        {"the good file first", {kNoto, junk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        assets.setFontTable({{"score", c.candidates}});
        EXPECT_EQ(assets.fontFile("score"), kNoto);
        EXPECT_NE(assets.font("score", 20), nullptr);
    }
}

TEST(FontChoice, FallsBackToTheDefaultEntryAndToNothingElse) {
    if (!std::filesystem::is_regular_file(kNoto)) GTEST_SKIP() << "the Noto CJK font is not installed";
    testsupport::Headless headless;
    auto& assets = headless.engine().assets();
    const auto absent = headless.dataDir() / "absent.ttf";
    const struct {
        const char* what;
        eng::FontTable table;
        std::filesystem::path expected;
    } cases[] = {
        {"own candidates missing, default opens", {{"score", {absent}}, {"default", {kNoto}}}, kNoto},
        {"unknown name, default opens", {{"default", {absent, kNoto}}}, kNoto},
        {"nothing in the table opens", {{"score", {absent}}, {"default", {absent}}}, {}},
        {"no default entry", {{"score", {absent}}}, {}},
        {"empty table", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        assets.setFontTable(c.table);
        EXPECT_EQ(assets.fontFile("score"), c.expected);
    }
}

}  // namespace
