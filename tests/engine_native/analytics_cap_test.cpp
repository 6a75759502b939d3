// Usage events never grow without bound: the list in memory keeps the latest ones, and the file
// on disk is rotated.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "eng/backend.hpp"
#include "eng/engine.hpp"
#include "eng/native.hpp"
#include "support/headless.hpp"

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnalyticsCap, TheListInMemoryKeepsTheLatestEvents) {
    testsupport::Headless headless;
    auto& native = headless.engine().native();
    const std::size_t logged = eng::Native::analyticsKept + 250;
    for (std::size_t i = 0; i < logged; ++i) native.analyticsLog("desktop", "play", std::to_string(i), 1);
    const auto& events = native.analyticsEvents();
    ASSERT_EQ(events.size(), eng::Native::analyticsKept);
    EXPECT_EQ(events.front().label, std::to_string(logged - eng::Native::analyticsKept));
    EXPECT_EQ(events.back().label, std::to_string(logged - 1));
}

TEST(AnalyticsCap, TheFileIsRotatedPastItsLimit) {
    testsupport::Headless headless;
    const auto file = headless.dataDir() / "events.jsonl";
    const std::string line(30, 'e');  // 31 bytes a line with its newline
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(eng::appendRotating(file, line, 100));
    // Four lines (124 bytes) pass the limit, so lines 5 and 9 each start a fresh file.
    EXPECT_EQ(readAll(file).size(), 31u * 2);
    EXPECT_EQ(readAll(file.string() + ".1").size(), 31u * 4);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
}

}  // namespace
