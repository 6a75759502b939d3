/*
 * Checks the reader of the one-line JSON records that a play leaves behind. Good lines must give
 * every field whatever their order or extras, bad ones must give no play and an error naming the
 * problem, and a broken-run record must be readable by the same parser that reads plays.
 */
#include "play_line.hpp"

#include <gtest/gtest.h>

namespace levelcheck {
namespace {

// The rejection cases below cut and replace pieces of this text, so its field spelling and its
// lack of spaces matter to them.
const char* const EXAMPLE =
    R"({"mode":"level","level":1,"hard":false,"seed":1,"outcome":"clear","stars":3,"score":620,"knocked":62,)"
    R"("cells":72,"taps":19,"game_s":21.4,"wall_s":1.3})";

TEST(PlayLine, ReadsEveryFieldOfAGoodLine) {
    const auto parsed = parsePlayLine(EXAMPLE);
    ASSERT_TRUE(parsed.play) << parsed.error;
    const Play& p = *parsed.play;
    EXPECT_EQ(p.mode, "level");
    EXPECT_EQ(p.level, 1);
    EXPECT_FALSE(p.hard);
    EXPECT_EQ(p.seed, 1u);
    EXPECT_EQ(p.outcome, Outcome::Clear);
    EXPECT_EQ(p.stars, 3);
    EXPECT_EQ(p.score, 620);
    EXPECT_EQ(p.knocked, 62);
    EXPECT_EQ(p.cells, 72);
    EXPECT_EQ(p.taps, 19);
    EXPECT_DOUBLE_EQ(p.gameSeconds, 21.4);
    EXPECT_DOUBLE_EQ(p.wallSeconds, 1.3);
    // The source text is kept unchanged beside the parsed fields.
    EXPECT_EQ(p.line, EXAMPLE);
    EXPECT_TRUE(p.botVersion.empty());
}

// 64.0 and 640.0 must read as the whole numbers 64 and 640, while 19.5 taps is refused further
// down: what counts is the value, not how it is written.
TEST(PlayLine, ReadsTheGamesOwnLineWithWholeNumbersWrittenAsDoubles) {
    // As the game's autoplay printed it: keys sorted, an extra field, the score and a count as doubles.
    const auto parsed = parsePlayLine(
        R"({"cells":72,"game_s":7.37,"hard":false,"knocked":64.0,"level":1,"mode":"level","outcome":"clear",)"
        R"("rescues":0,"score":640.0,"seed":1,"stars":3,"taps":27,"wall_s":4.51})");
    ASSERT_TRUE(parsed.play) << parsed.error;
    EXPECT_EQ(parsed.play->outcome, Outcome::Clear);
    EXPECT_EQ(parsed.play->knocked, 64);
    EXPECT_EQ(parsed.play->score, 640);
    EXPECT_EQ(parsed.play->taps, 27);
}

// The seed is the largest unsigned 64-bit number, which a double can't hold exactly, so reading it
// through one would change it. A null level is accepted here because the mode is not a level play.
TEST(PlayLine, IgnoresUnknownFieldsAndOrderAndKeepsTheBotVersion) {
    const auto parsed = parsePlayLine(
        R"({"wall_s":9,"game_s":30,"taps":4,"cells":48,"knocked":48,"score":0,"stars":0,"outcome":"end",)"
        R"("seed":18446744073709551615,"hard":true,"level":null,"mode":"challenge","bot_version":"b7",)"
        R"("search":{"depth":3},"notes":[1,2]})");
    ASSERT_TRUE(parsed.play) << parsed.error;
    EXPECT_EQ(parsed.play->mode, "challenge");
    EXPECT_FALSE(parsed.play->level);
    EXPECT_TRUE(parsed.play->hard);
    EXPECT_EQ(parsed.play->seed, 18446744073709551615u);
    EXPECT_EQ(parsed.play->outcome, Outcome::End);
    EXPECT_EQ(parsed.play->botVersion, "b7");
}

// An unknown word is not an error: the outcome becomes Other and the word itself is kept, so a new
// kind of ending can still be counted by name.
TEST(PlayLine, KeepsAnOutcomeWordItDoesNotKnow) {
    const auto parsed = parsePlayLine(
        R"({"cells":96,"game_s":13.52,"hard":false,"knocked":61,"level":10,"mode":"level","outcome":"stuck",)"
        R"("rescues":0,"score":610.0,"seed":1,"stars":2,"taps":16,"wall_s":2.36})");
    ASSERT_TRUE(parsed.play) << parsed.error;
    EXPECT_EQ(parsed.play->outcome, Outcome::Other);
    EXPECT_EQ(parsed.play->outcomeWord, "stuck");
}

TEST(PlayLine, RejectsBadLinesNamingTheProblem) {
    const std::string good = EXAMPLE;
    // Cuts a field from its name to the next comma or closing brace, which works because no value
    // in the example contains either.
    const auto without = [&](const std::string& field) {
        std::string s = good;
        const auto at = s.find("\"" + field + "\":");
        const auto end = s.find_first_of(",}", at);
        s.erase(at, end - at + (s[end] == ',' ? 1 : 0));
        // Removing the last field leaves a comma before the closing brace. Without wall_s the text
        // would end in 21.4,} and be refused as not JSON instead of for the missing field.
        if (s[s.size() - 2] == ',') s.erase(s.size() - 2, 1);
        return s;
    };
    // Swaps the first match. The old text must occur in the example: if it doesn't, replace()
    // throws for a position out of range.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each line has a single thing wrong, so the expected message doesn't depend on the order of
    // the parser's checks. The last one is valid field by field and fails on comparing two of
    // them: 73 knocked out of 72 cells.
    const struct {
        std::string line, error;
    } cases[] = {
        {"", "not JSON"},
        {"hello", "not JSON"},
        {good.substr(0, 40), "not JSON"},
        {"[1,2]", "not a JSON object"},
        {without("mode"), "missing field \"mode\""},
        {without("level"), "missing field \"level\""},
        {without("hard"), "missing field \"hard\""},
        {without("seed"), "missing field \"seed\""},
        {without("outcome"), "missing field \"outcome\""},
        {without("stars"), "missing field \"stars\""},
        {without("score"), "missing field \"score\""},
        {without("knocked"), "missing field \"knocked\""},
        {without("cells"), "missing field \"cells\""},
        {without("taps"), "missing field \"taps\""},
        {without("game_s"), "missing field \"game_s\""},
        {without("wall_s"), "missing field \"wall_s\""},
        {with("\"stars\":3", "\"stars\":4"), "field \"stars\" should be a whole number from 0 to 3"},
        {with("\"taps\":19", "\"taps\":-1"), "field \"taps\" should be a whole number from 0 to 1000000000"},
        {with("\"taps\":19", "\"taps\":19.5"), "field \"taps\" should be a whole number from 0 to 1000000000"},
        {with("\"score\":620", "\"score\":-1"), "field \"score\" should be a number from 0"},
        {with("\"taps\":19", "\"taps\":\"19\""), "field \"taps\" should be a whole number from 0 to 1000000000"},
        {with("\"seed\":1", "\"seed\":-1"), "field \"seed\" should be a whole number from 0"},
        {with("\"hard\":false", "\"hard\":0"), "field \"hard\" should be true or false"},
        {with("\"game_s\":21.4", "\"game_s\":null"), "field \"game_s\" should be a number from 0"},
        {with("\"outcome\":\"clear\"", "\"outcome\":\"\""), "field \"outcome\" should be a word such as \"clear\""},
        {with("\"level\":1", "\"level\":null"), "a level play needs a level number"},
        {with("\"level\":1", "\"level\":0"), "field \"level\" should be a whole number from 1 to 1000000"},
        {with("\"knocked\":62", "\"knocked\":73"), "more cells knocked than the stack holds"},
    };
    // A refused line must give no play at all, not one that is partly filled in.
    for (const auto& c : cases) {
        const auto parsed = parsePlayLine(c.line);
        EXPECT_FALSE(parsed.play) << c.line;
        EXPECT_EQ(parsed.error, c.error) << c.line;
    }
}

// The record is made and then parsed again from its own line, so the writer and the reader can't
// drift apart unnoticed.
TEST(PlayLine, BrokenRecordsRoundTripWithWhatTheChildSaid) {
    // A child may print bytes that are not UTF-8; the record must still be a readable line.
    const Play made = makeBroken(12, true, 3, "exit status 3", "logs/level-12-hard-seed-3.log", {"junk \xff", "{}"});
    const auto parsed = parsePlayLine(made.line);
    ASSERT_TRUE(parsed.play) << parsed.error << " in " << made.line;
    EXPECT_EQ(parsed.play->outcome, Outcome::Broken);
    EXPECT_EQ(parsed.play->level, 12);
    EXPECT_TRUE(parsed.play->hard);
    EXPECT_EQ(parsed.play->seed, 3u);
    EXPECT_EQ(parsed.play->reason, "exit status 3");
    EXPECT_EQ(parsed.play->log, "logs/level-12-hard-seed-3.log");
    // The match stops after "junk " because what replaces the bad byte is left open.
    EXPECT_NE(made.line.find("\"uncounted_lines\":[\"junk "), std::string::npos) << made.line;

    // A broken record may lack the play figures, such as stars and taps, but not the reason.
    EXPECT_EQ(parsePlayLine(R"({"mode":"level","level":2,"hard":false,"seed":1,"outcome":"broken"})").error,
              "missing field \"reason\"");
}

}  // namespace
}  // namespace levelcheck
