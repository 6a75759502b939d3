/*
 * Checks the list syntax used for levels and seeds in both directions: text to numbers, kept in
 * the order written, and numbers back to short text, which is sorted.
 */
#include "number_list.hpp"

#include <gtest/gtest.h>

namespace levelcheck {
namespace {

using Values = std::vector<std::uint64_t>;

TEST(NumberList, ReadsItemsAndRangesInTheOrderWritten) {
    const struct {
        const char* text;
        Values values;
    } cases[] = {
        {"7", {7}},
        {"1-3", {1, 2, 3}},
        {"1-3,7,10-12", {1, 2, 3, 7, 10, 11, 12}},
        {" 5 , 2 - 3 ", {5, 2, 3}},
        {"3,1-4,3", {3, 1, 2, 4}},  // repeats dropped
        {"4-4", {4}},
    };
    for (const auto& c : cases) {
        const auto list = parseNumberList(c.text, 1);
        EXPECT_EQ(list.error, "") << c.text;
        EXPECT_EQ(list.values, c.values) << c.text;
    }
}

// One bad item empties the whole list. The second argument is the lowest number allowed, so 0
// fails here but passes below with 0. The last two texts are a number too big for 64 bits and a
// range that is too long.
TEST(NumberList, RejectsMalformedListsWhole) {
    for (const char* text : {"", ",", "1,", "1,,2", "a", "1-", "-3", "3-1", "+2", "1.5", "1-2-3", "0", "0-4",
                             "99999999999999999999", "1-99999999"}) {
        const auto list = parseNumberList(text, 1);
        EXPECT_NE(list.error, "") << text;
        EXPECT_TRUE(list.values.empty()) << text;
    }
    EXPECT_EQ(parseNumberList("0-2", 0).values, (Values{0, 1, 2}));
}

TEST(NumberList, FormatsRunsCompactly) {
    EXPECT_EQ(formatRanges({}), "");
    EXPECT_EQ(formatRanges({5}), "5");
    // Input order and the repeated 3 don't matter.
    EXPECT_EQ(formatRanges({12, 1, 2, 3, 7, 10, 11, 3}), "1-3, 7, 10-12");
    EXPECT_EQ(formatRanges({4, 6}), "4, 6");
}

}  // namespace
}  // namespace levelcheck
