#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eng/bus.hpp"
#include "eng/trace.hpp"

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
