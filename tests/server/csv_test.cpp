// The spreadsheet's comma-separated text as rows.
#include <gtest/gtest.h>

#include "app/model/gamedata.hpp"

namespace {

using app::model::gamedata::loadCsvString;
using app::model::gamedata::Row;

// Columns are matched by position and the header's own names are ignored, which is why a header of
// just "h" serves for two columns.
TEST(Csv, QuotingAndShapeCases) {
    const std::vector<std::string> cols = {"a", "b"};
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;
    };
    // A field of four quotes is an opening quote, a doubled one that stands for a single quote,
    // and a closing one. A field missing from a short line leaves its key out of the row, whereas
    // an empty field gives the key with empty text.
    const Case cases[] = {
        {"plain, header skipped", "h1,h2\nx,y\n", {{{"a", "x"}, {"b", "y"}}}},
        {"no final line break", "h1,h2\nx,y", {{{"a", "x"}, {"b", "y"}}}},
        {"comma inside quotes", "h\n\"x,1\",y\n", {{{"a", "x,1"}, {"b", "y"}}}},
        {"doubled quotes", "h\n\"say \"\"hi\"\"\",\"\"\"\"\n", {{{"a", "say \"hi\""}, {"b", "\""}}}},
        {"line breaks inside quotes", "h\n\"one\ntwo\r\nthree\",y\n", {{{"a", "one\ntwo\r\nthree"}, {"b", "y"}}}},
        {"CRLF lines", "h\r\nx,y\r\nz,w\r\n", {{{"a", "x"}, {"b", "y"}}, {{"a", "z"}, {"b", "w"}}}},
        {"empty quoted and bare fields", "h\n\"\",\n", {{{"a", ""}, {"b", ""}}}},
        {"spaces kept", "h\n x , y \n", {{{"a", " x "}, {"b", " y "}}}},
        {"fields beyond the columns dropped", "h\nx,y,z,w\n", {{{"a", "x"}, {"b", "y"}}}},
        {"missing fields absent", "h\nx\n", {{{"a", "x"}}}},
        {"multi-byte text", "h\nみぽ,\"た,ふ\"\n", {{{"a", "みぽ"}, {"b", "た,ふ"}}}},
        {"header only", "h1,h2\n", {}},
        {"empty text", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = loadCsvString(c.text, cols);
        EXPECT_TRUE(sheet.ok()) << sheet.error;
        EXPECT_EQ(sheet.rows, c.rows);
    }
}

// Records are counted from 1 with the header included, so the open quote after "h" and "x,y" is in
// record 3.
TEST(Csv, UnreadableTextGivesNoRowsAndSaysWhere) {
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"unmatched quote", "h\nx,y\n\"open,z\n", "unmatched quote in record 3"},
        {"quote after a closed field", "h\n\"x\"y,z\n", "quote out of place in record 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = loadCsvString(c.text, {"a", "b"});
        EXPECT_FALSE(sheet.ok());
        // One bad record discards the whole sheet, including the good row "x,y" read before it.
        EXPECT_TRUE(sheet.rows.empty());
        EXPECT_NE(sheet.error.find(c.says), std::string::npos) << sheet.error;
    }
}

}  // namespace
