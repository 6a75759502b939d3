#include <gtest/gtest.h>

#include "app/common/functions.hpp"

namespace {

using app::common::split;
using Pieces = std::vector<std::string>;

struct SplitCase {
    const char* text;
    const char* delimiter;
    Pieces expected;
};

TEST(Split, Cases) {
    const SplitCase cases[] = {
        {"21:33", ":", {"21", "33"}},
        {"no delimiter here", ":", {"no delimiter here"}},
        {"ends with:", ":", {"ends with", ""}},
        {":starts", ":", {"", "starts"}},
        {"a::b", ":", {"a", "", "b"}},
        {"", ":", {""}},
        {"1.2.3", "\\.", {"1", "2", "3"}},   // an escaped dot is a literal dot
        {"abc", ".", {"", "", "", ""}},      // an unescaped one is a pattern matching anything
        {"a, b,c", ",\\s*", {"a", "b", "c"}},
        {"x", "", {"x"}},                   // matches only empty text: no split
        {"x(y", "(", {"x(y"}},              // a pattern that does not compile: no split
    };
    for (const auto& c : cases) EXPECT_EQ(split(c.text, c.delimiter), c.expected) << c.text << " / " << c.delimiter;
}

}  // namespace
