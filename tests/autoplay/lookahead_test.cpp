// Trials in forked copies: answers by index whatever the finishing order, a copy that dies counts
// as the worst, and nothing a copy does reaches the parent.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "autoplay/lookahead.hpp"

namespace {

using autoplay::tryEach;

constexpr double worst = -std::numeric_limits<double>::infinity();

std::size_t openDescriptors() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// In a copy about to crash on purpose: no core file left behind.
void noCore() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

bool anyChildLeft() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD;
}

TEST(TryEach, AnswersComeBackByIndexWhateverOrderTheCopiesFinishIn) {
    const int count = 7;
    std::vector<double> expected;
    for (int i = 0; i < count; ++i) expected.push_back(i * 1.5 - 2);
    for (int jobs : {1, 4, 16}) {
        // Later trials finish first when they run side by side.
        const auto values = tryEach(count, jobs, [&](int i) {
            usleep(static_cast<useconds_t>((count - i) * 3000));
            return i * 1.5 - 2;
        });
        EXPECT_EQ(values, expected) << "jobs " << jobs;
    }
    EXPECT_EQ(tryEach(3, 0, [](int i) { return double(i); }), (std::vector<double>{0, 1, 2})) << "jobs 0 runs them one by one";
    EXPECT_TRUE(tryEach(0, 4, [](int) { return 1.0; }).empty());
}

TEST(TryEach, ACopyThatDiesWithoutAnAnswerIsTheWorstAndTheOthersStillAnswer) {
    const std::vector<std::pair<const char*, std::function<void()>>> deaths = {
        {"abort", [] {
             noCore();
             std::abort();
         }},
        {"_exit(0)", [] { _exit(0); }},
        {"_exit(3)", [] { _exit(3); }},
        {"SIGKILL", [] { std::raise(SIGKILL); }},
    };
    for (int jobs : {1, 4}) {
        for (const auto& [how, die] : deaths) {
            const auto values = tryEach(5, jobs, [&, die = die](int i) {
                if (i == 1 || i == 3) die();
                return 10.0 + i;
            });
            EXPECT_EQ(values, (std::vector<double>{10, worst, 12, worst, 14})) << how << ", jobs " << jobs;
        }
    }
    EXPECT_FALSE(anyChildLeft()) << "every copy is waited for";
}

TEST(TryEach, AnExceptionInATrialEndsItsCopyThere) {
    // Were it to escape, the copy would go on running its caller's code as a second parent: it
    // leaves a mark and stops at once, so that the rest of this program runs only once.
    const pid_t parent = getpid();
    const auto mark = std::filesystem::temp_directory_path() / ("autoplay-escaped-" + std::to_string(parent));
    std::filesystem::remove(mark);
    std::vector<double> values;
    try {
        values = tryEach(3, 2, [](int i) -> double {
            if (i == 1) {
                noCore();
                throw std::runtime_error("trial failed");
            }
            return i;
        });
    } catch (...) {
        if (getpid() == parent) throw;
        std::ofstream{mark} << "escaped";
        _exit(0);
    }
    EXPECT_EQ(values, (std::vector<double>{0, worst, 2}));
    EXPECT_FALSE(std::filesystem::exists(mark)) << "the exception left the copy and returned from tryEach there";
    std::filesystem::remove(mark);
}

TEST(TryEach, ACopyWorksOnItsOwnStateAndTheParentKeepsItsOwn) {
    int counter = 41;
    std::vector<int> list = {1, 2, 3};
    const auto values = tryEach(4, 2, [&](int i) {
        ++counter;
        list.push_back(i);
        return counter * 100.0 + static_cast<double>(list.size());
    });
    EXPECT_EQ(values, (std::vector<double>{4204, 4204, 4204, 4204})) << "each copy starts from the parent's state";
    EXPECT_EQ(counter, 41);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

TEST(TryEach, TextBufferedBeforeTheTrialsIsWrittenOnceEvenWhenACopyExitsNormally) {
    const auto file = std::filesystem::temp_directory_path() / ("autoplay-buffer-" + std::to_string(getpid()) + ".txt");
    std::FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(out);
    std::fputs("one line\n", out);  // still in the buffer: a copy that runs exit() would flush it again
    const auto values = tryEach(3, 3, [](int i) -> double {
        if (i == 0) std::exit(0);
        return i;
    });
    std::fclose(out);
    EXPECT_EQ(values, (std::vector<double>{worst, 1, 2}));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "one line\n");
    std::filesystem::remove(file);
}

TEST(TryEach, LeavesNoDescriptorOrChildBehind) {
    const std::size_t before = openDescriptors();
    const auto someDie = [](int i) {
        if (i == 2) {
            noCore();
            std::abort();
        }
        return 1.0;
    };
    for (int round = 0; round < 20; ++round) tryEach(6, 3, someDie);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_FALSE(anyChildLeft());
}

}  // namespace
