#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <fstream>
#include <string>
#include <vector>

#include "eng/bus.hpp"
#include "eng/trace.hpp"

// Heap allocations are counted while `counting` is set, to show what a trigger costs. The
// replacements pair malloc with free, which the compiler cannot see through the inlined delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Bus, CallsEveryObserverWithTheArgumentsInOrder) {
    eng::Bus bus;
    std::vector<std::string> seen;
    bus.observe("get-score", [&](const eng::Bus::Args& a) { seen.push_back(std::string("a").append(a.dump())); });
    bus.observe("get-score", [&](const eng::Bus::Args& a) { seen.push_back(std::string("b").append(a.dump())); });
    bus.observe("other", [&](const eng::Bus::Args&) { seen.push_back("wrong"); });
    bus.trigger("get-score", {50, 5});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "a[50,5]");
    EXPECT_EQ(seen[1], "b[50,5]");
}

// The scroll fires "up" on most frames: refilling one array must cost no allocation at all, with
// a trace that nobody reads and with no arguments either.
TEST(Bus, TriggersWithTheCallersArgumentsWithoutAllocating) {
    eng::Trace trace([] { return 0LL; });
    trace.keepLines(false);
    eng::Bus bus(&trace);
    double moved = 0;
    int plain = 0;
    bus.observe("up", [&](const eng::Bus::Args& a) { moved += a[0].get<double>(); });
    bus.observe("tick", [&](const eng::Bus::Args& a) { plain += a.empty() ? 1 : 0; });
    eng::Bus::Args args = eng::Bus::Args::array({0.0});
    bus.trigger("tick");  // the shared empty array is made on first use
    counting = true;
    for (int i = 1; i <= 100; ++i) {
        args[0] = 0.5 * i;
        bus.trigger("up", args);
        bus.trigger("tick");
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_DOUBLE_EQ(moved, 0.5 * 5050);
    EXPECT_EQ(plain, 101);
}

TEST(Bus, TriggerWithoutObserversDoesNothing) {
    eng::Bus bus;
    EXPECT_NO_THROW(bus.trigger("nobody-listens"));
    EXPECT_EQ(bus.observerCount("nobody-listens"), 0u);
}

// A set built inside "add-set" (itself inside "up") must not be moved by the "up" that created it.
TEST(Bus, ObserverAddedDuringTriggerOfSameNameWaitsForTheNextOne) {
    eng::Bus bus;
    int moved = 0;
    bool added = false;
    bus.observe("up", [&](const eng::Bus::Args&) {
        bus.trigger("add-set");
    });
    bus.observe("add-set", [&](const eng::Bus::Args&) {
        if (added) return;
        added = true;
        bus.observe("up", [&](const eng::Bus::Args& a) { moved += a[0].get<int>(); });
    });
    bus.trigger("up", {7});
    EXPECT_EQ(moved, 0);
    bus.trigger("up", {3});
    EXPECT_EQ(moved, 3);
}

TEST(Bus, StoppingIsHarmlessTwiceAndFromInsideACallback) {
    eng::Bus bus;
    int calls = 0, otherCalls = 0;
    eng::Bus::Handle self = 0;
    self = bus.observe("up", [&](const eng::Bus::Args&) {
        ++calls;
        bus.stopObserving(self);  // an object that finds itself removed stops observing
    });
    bus.observe("up", [&](const eng::Bus::Args&) { ++otherCalls; });
    bus.trigger("up", {1});
    bus.trigger("up", {1});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(otherCalls, 2);
    bus.stopObserving(self);
    bus.stopObserving(0);
    bus.stopObserving(987654);
    EXPECT_EQ(bus.observerCount("up"), 1u);
}

TEST(Bus, ObserverStoppedByAnEarlierCallbackOfTheSameTriggerIsNotCalled) {
    eng::Bus bus;
    int second = 0;
    eng::Bus::Handle h2 = 0;
    bus.observe("x", [&](const eng::Bus::Args&) { bus.stopObserving(h2); });
    h2 = bus.observe("x", [&](const eng::Bus::Args&) { ++second; });
    bus.trigger("x");
    EXPECT_EQ(second, 0);
}

TEST(Bus, EveryTriggerIsTracedWithItsArguments) {
    long long frame = 42;
    eng::Trace trace([&] { return frame; });
    trace.keepLines(true);
    eng::Bus bus(&trace);
    bus.trigger("get-score", {30, 3});
    bus.trigger("success");
    auto events = trace.linesOf("event");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["frame"], 42);
    EXPECT_EQ(events[0]["name"], "get-score");
    EXPECT_EQ(events[0]["args"], nlohmann::json::array({30, 3}));
    EXPECT_EQ(events[1]["args"], nlohmann::json::array());
}

}  // namespace

namespace {

// A long play must not pile its trace up in memory: lines stay only for a reader that keeps
// them, while a trace file gets every line either way.
TEST(Trace, KeepsLinesOnlyForAReaderAndWritesTheFileRegardless) {
    const auto file = std::filesystem::temp_directory_path() / ("trace_test_" + std::to_string(::getpid()) + ".jsonl");
    struct Case {
        bool keep, toFile;
        size_t kept;
    };
    for (const Case c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 2}, Case{true, true, 2}}) {
        {
            eng::Trace trace([] { return 7LL; });
            trace.keepLines(c.keep);
            if (c.toFile) {
                ASSERT_TRUE(trace.open(file));
            }
            EXPECT_EQ(trace.listening(), c.keep || c.toFile);
            eng::Bus bus(&trace);
            bus.trigger("up", {3.5});
            trace.emit("scene", {{"name", "stage"}});
            EXPECT_EQ(trace.lines().size(), c.kept) << c.keep << c.toFile;
        }
        if (!c.toFile) continue;
        std::ifstream in(file);
        std::string first, second, third;
        std::getline(in, first), std::getline(in, second);
        EXPECT_EQ(nlohmann::json::parse(first)["args"], nlohmann::json::array({3.5}));
        EXPECT_EQ(nlohmann::json::parse(second)["kind"], "scene");
        EXPECT_FALSE(std::getline(in, third));
        std::filesystem::remove(file);
    }
}

}  // namespace
