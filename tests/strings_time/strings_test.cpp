// Text operations on Shift_JIS bytes. Japanese characters are written as their Shift_JIS bytes.
#include <gtest/gtest.h>

#include "app/common/strings.hpp"

namespace s = app::common::strings;
using Chars = s::Characters;

namespace {
// Written as escapes so that the tests do not depend on the encoding of the source. Full-width
// characters, kana and kanji take two bytes, half-width kana one.
const std::string A_FULL = "\x82\x60";      // Ａ
const std::string ONE_FULL = "\x82\x50";    // １
const std::string ZERO_FULL = "\x82\x4f";   // ０
const std::string KANJI_IN = "\x89\x40";    // 院
const std::string KANJI_A = "\x88\x9f";     // 亜, the first kanji of the encoding
const std::string HIRA_A = "\x82\xa0";      // あ
const std::string KATA_A = "\x83\x41";      // ア: its second byte is "A"
const std::string HALF_KA = "\xb6";         // ｶ
const std::string HALF_VOICED = "\xde";     // ﾞ
const std::string HALF_SEMI = "\xdf";       // ﾟ
}  // namespace

// The cases sit on both sides of each border. First bytes up to 0x7e and from 0xa1 to 0xdf stand
// alone; 0x7f to 0xa0 and 0xe0 upwards take a second byte with them.
TEST(Strings, CharacterLengthsFollowTheFirstByte) {
    struct Case {
        unsigned char first;
        int length;
    } cases[] = {{0x00, 1}, {0x41, 1}, {0x7e, 1}, {0x7f, 2}, {0x82, 2}, {0xa0, 2},
                 {0xa1, 1}, {0xb6, 1}, {0xdf, 1}, {0xe0, 2}, {0xfc, 2}, {0xff, 2}};
    // The cast makes a failure print the byte as a number instead of a raw character.
    for (const auto& c : cases) EXPECT_EQ(s::charLength(c.first), c.length) << int(c.first);
}

TEST(Strings, SeparateCutsWholeCharacters) {
    EXPECT_EQ(s::separate_table("a" + HIRA_A + HALF_KA + KANJI_IN + "z"),
              (Chars{"a", HIRA_A, HALF_KA, KANJI_IN, "z"}));
    EXPECT_EQ(s::separate_table("ab\x82"), (Chars{"a", "b", "\x82"}));  // a cut-off last character
    EXPECT_EQ(s::separate_table(""), Chars{});
    // UTF-8 "あ" (e3 81 82) is cut by the same rule into pieces that are not characters.
    EXPECT_EQ(s::separate("\xe3\x81\x82"), (Chars{"\xe3\x81", "\x82"}));
}

TEST(Strings, InitialAndKanji) {
    EXPECT_EQ(s::initial(""), "");
    EXPECT_EQ(s::initial("x"), "x");
    // A first byte without its second is handed back as it is, not dropped.
    EXPECT_EQ(s::initial("\x89"), "\x89");
    EXPECT_EQ(s::initial(KANJI_IN + "a"), KANJI_IN);
    EXPECT_EQ(s::initial(HALF_KA + "a"), HALF_KA);

    // Empty text has no character to judge, so the answer is absent rather than false.
    EXPECT_EQ(s::is_kanji(""), std::nullopt);
    EXPECT_EQ(s::is_kanji(KANJI_IN), true);
    EXPECT_EQ(s::is_kanji(KANJI_A), true);
    EXPECT_EQ(s::is_kanji("\xea\xa2"), true);  // 熙, second level
    EXPECT_EQ(s::is_kanji(HIRA_A), false);
    EXPECT_EQ(s::is_kanji(KATA_A), false);
    EXPECT_EQ(s::is_kanji(HALF_KA), false);
    // Only the first character counts; the kanji after the "a" makes no difference.
    EXPECT_EQ(s::is_kanji("a" + KANJI_IN), false);
}

TEST(Strings, FillPadsOnTheLeftToTheWidth) {
    EXPECT_EQ(s::fill("7", 3, "0"), "007");
    EXPECT_EQ(s::fill("7", 3, "xy"), "xx7");     // only the first character of the pad
    EXPECT_EQ(s::fill("7", 3, ""), "  7");
    EXPECT_EQ(s::fill("7", 3), "  7");
    // Pads are added whole, so the result can pass the width: "7" lacks three bytes, two pads add
    // four, and the text ends up five bytes long.
    EXPECT_EQ(s::fill("7", 4, ZERO_FULL), ZERO_FULL + ZERO_FULL + "7");  // 2-byte pad: at least 3 bytes added
    // Text already wider than asked is returned uncut, and without a width, as in the next line,
    // nothing is added.
    EXPECT_EQ(s::fill("1234", 3, "0"), "1234");
    EXPECT_EQ(s::fill("7", std::nullopt, "0"), "7");
    EXPECT_EQ(s::fill(HIRA_A, 3, "0"), "0" + HIRA_A);  // width counts bytes
}

TEST(Strings, Han2zenUsesTheWidthTable) {
    EXPECT_EQ(s::han2zen("A1"), A_FULL + ONE_FULL);
    EXPECT_EQ(s::han2zen(" "), "\x81\x40");             // ideographic space
    EXPECT_EQ(s::han2zen("\"'`"), "\x81\x68\x81\x66\x81\x65");  // ” ’ ‘
    EXPECT_EQ(s::han2zen("\\"), "\x81\x8f");           // full-width yen sign
    EXPECT_EQ(s::han2zen(HALF_KA), "\x83\x4a");          // カ
    EXPECT_EQ(s::han2zen(HALF_KA + HALF_VOICED), "\x83\x4b");  // the pair wins: ガ
    EXPECT_EQ(s::han2zen("\xca" + HALF_SEMI), "\x83\x70");      // ﾊﾟ → パ
    EXPECT_EQ(s::han2zen("\xb3" + HALF_VOICED), "\x83\x94");    // ｳﾞ → ヴ
    EXPECT_EQ(s::han2zen(HALF_VOICED + HALF_SEMI), "\x81\x4a\x81\x4b");  // lone marks ゛ ゜
    // A mark joins only a letter that has a voiced form. After any other it is converted by
    // itself, so two bytes become two characters.
    EXPECT_EQ(s::han2zen("\xb1" + HALF_VOICED), "\x83\x41\x81\x4a");    // ｱﾞ has no pair: ア ゛
    EXPECT_EQ(s::han2zen_table("a" + KANJI_IN), (Chars{"\x82\x81", KANJI_IN}));  // others unchanged
}

TEST(Strings, Zen2hanIsTheExactInverse) {
    std::string half;
    // Covers 95 ASCII characters and, in the next loop, 63 half-width kana, 158 bytes in all. In
    // ascending order the two sound marks come last, after a kana that forms no pair with them, so
    // each byte turns into exactly one full-width character and the sizes can be compared.
    for (int c = 0x20; c <= 0x7e; ++c) half += static_cast<char>(c);
    for (int c = 0xa1; c <= 0xdf; ++c) half += static_cast<char>(c);
    const std::string full = s::han2zen(half);
    EXPECT_EQ(s::separate_table(full).size(), half.size());
    for (const auto& c : s::separate_table(full)) EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(s::zen2han(full), half);
    // The way back splits a voiced kana into letter and mark, so two characters become four
    // half-width bytes.
    EXPECT_EQ(s::zen2han("\x83\x4b\x83\x70"), HALF_KA + HALF_VOICED + "\xca" + HALF_SEMI);  // ガパ
    EXPECT_EQ(s::zen2han(KANJI_IN + "x"), KANJI_IN + "x");
}

TEST(Strings, ToNumberKeepsDigitsPointAndMinus) {
    struct Case {
        std::string text;
        std::optional<double> number;
    } cases[] = {
        {"12.5kg", 12.5},
        {ONE_FULL + ZERO_FULL + ZERO_FULL, 100},
        {"\x89\xbf\x8a\x69" + ONE_FULL + "2" + "\x89\x7e", 12},  // 価格１2円
        {"-3 points", -3},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1-2", std::nullopt},
    };
    // Full-width digits count as digits and other characters are skipped, so "12.5kg" leaves
    // "12.5". Points and minus signs are kept wherever they stand, so "1.2.3" and "1-2" stay
    // malformed and give no number instead of 123 or 12.
    for (const auto& c : cases) EXPECT_EQ(s::tonumber(c.text), c.number) << c.text;
}

TEST(Strings, SplitKeepsEmptyPiecesAndHonoursTheLimit) {
    // Four separators give five pieces; the empty ones between neighbours and at the end are kept.
    // Empty text likewise gives one empty piece, not none.
    EXPECT_EQ(s::split_table_infinity("a,b,,c,", ","), (Chars{"a", "b", "", "c", ""}));
    EXPECT_EQ(s::split_table_infinity("", ","), Chars{""});
    // An empty separator cuts the text into its characters.
    EXPECT_EQ(s::split_table_infinity("ab", ""), (Chars{"a", "b"}));
    EXPECT_EQ(s::split_table_infinity(KATA_A + "bAc", "A"), (Chars{KATA_A + "b", "c"}));  // no cut inside ア
    EXPECT_EQ(s::split_table_infinity("x" + HIRA_A + "y", HIRA_A), (Chars{"x", "y"}));

    // The limit is the largest number of pieces, and the last piece keeps the rest uncut,
    // separators included.
    EXPECT_EQ(s::split_table("a,b,c", ",", 2), (Chars{"a", "b,c"}));
    // A limit of 0 means no limit. A limit of 1 returns the whole text, and one above the number
    // of pieces, like 9 below, adds no empty pieces.
    EXPECT_EQ(s::split("a,b,c", ",;", 0), (Chars{"a", "b", "c"}));  // the separator's first character
    EXPECT_EQ(s::split("a,b,c", ",", 1), Chars{"a,b,c"});
    EXPECT_EQ(s::split("a,b,c", ",", 3), (Chars{"a", "b", "c"}));
    EXPECT_EQ(s::split("a,b,c", ",", 9), (Chars{"a", "b", "c"}));
}

TEST(Strings, KillMetaCharaEscapesPatternCharacters) {
    // Each of the twelve characters gets a percent sign in front, the percent sign itself
    // included, so it comes out doubled. Letters and spaces are left alone.
    EXPECT_EQ(s::kill_meta_chara("^$()%.[]*+-?"), "%^%$%(%)%%%.%[%]%*%+%-%?");
    EXPECT_EQ(s::kill_meta_chara("a.b c"), "a%.b c");
    EXPECT_EQ(s::kill_meta_chara(""), "");
}
