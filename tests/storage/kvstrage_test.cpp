// The key-value store: text in, text out; numbers as decimal text; missing input changes nothing.
#include <gtest/gtest.h>

#include "app/datasource/local.hpp"
#include "app/model/kvstrage.hpp"
#include "store_fixture.hpp"
#include "support/headless.hpp"

namespace local = app::datasource::local;
namespace kv = app::model::kvstrage;
using nlohmann::json;

namespace {

// Adds nothing to StoreTest; the name only groups the tests. Each test starts with an empty
// kvstorage table in its own directory, so row counts and missing keys can be checked exactly.
class KeyValue : public StoreTest {};

}  // namespace

TEST_F(KeyValue, StoredValuesReadBackAsText) {
    // Whole numbers lose their fraction and exponent on the way to text: 3.0 reads back as "3" and
    // 1e15 as sixteen digits. Text is kept as given, so "007" keeps its zeros.
    struct Case {
        json value;
        std::string text;
    } cases[] = {
        {12, "12"},         {-3, "-3"},       {3.0, "3"},          {2.5, "2.5"},      {0.1, "0.1"},
        {1e15, "1000000000000000"},           {"007", "007"},      {"", ""},          {true, "true"},
        {"it's \"quoted\"; -- not sql", "it's \"quoted\"; -- not sql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        // The key is the same for each case, so from the second case on this also checks that a
        // set replaces the value stored before.
        kv::set("k", c.value);
        EXPECT_EQ(kv::get("k"), c.text);
    }
}

TEST_F(KeyValue, MissingInputLeavesTheStoredValue) {
    kv::set("k", "old");
    kv::set("k", nullptr);
    kv::set("k", json::array({1, 2}));
    kv::set("", "x");
    EXPECT_EQ(kv::get("k"), "old");
    EXPECT_FALSE(kv::get(""));
    EXPECT_FALSE(kv::get("never-set"));
    // A single row shows that the ignored calls added nothing either, such as a row under the
    // empty key.
    EXPECT_EQ(local::query("SELECT * FROM kvstorage").size(), 1u);
}

TEST_F(KeyValue, RemoveDeletesOnlyItsKey) {
    kv::set("a", 1);
    kv::set("b", 2);
    kv::remove("a");
    // Removing an unknown or empty key must be harmless; the checks below would notice if either
    // call took "b" along.
    kv::remove("never-set");
    kv::remove("");
    EXPECT_FALSE(kv::get("a"));
    EXPECT_EQ(kv::get("b"), "2");
}

TEST_F(KeyValue, KeysHoldingQuotesAreKeysLikeAnyOther) {
    kv::set("a'b\"c;--", "v");
    EXPECT_EQ(kv::get("a'b\"c;--"), "v");
    // "a" is what the key would shrink to if its quote ended the text early.
    EXPECT_FALSE(kv::get("a"));
}

TEST_F(KeyValue, ValuesSurviveAReopen) {
    kv::set("level-star4", 3);
    // Dropping the store and loading the same directory again means that the value has to come
    // from the file.
    local::reset();
    local::loadFrom(dir.path());
    EXPECT_EQ(kv::get("level-star4"), "3");
}

TEST(KeyValueNumbers, OnlyTextsThatAreNumbersParse) {
    EXPECT_EQ(kv::toNumber("12"), 12);
    // Spaces around a number are accepted, while letters after it, as in "12abc", reject the whole
    // text.
    EXPECT_EQ(kv::toNumber(" 2.5 "), 2.5);
    EXPECT_EQ(kv::toNumber("-7"), -7);
    EXPECT_FALSE(kv::toNumber("12abc"));
    EXPECT_FALSE(kv::toNumber(""));
    EXPECT_FALSE(kv::toNumber(std::nullopt));
}
