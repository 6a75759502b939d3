// The replay file: reading, writing, and a recorded run played again.
#include <fstream>
#include <sstream>

#include "eng/replay.hpp"
#include "fixture.hpp"

using namespace eng;
using enginetest::EngineTest;

// Checks the replay text format first, then a full record and replay. The format tests parse lines
// from memory, write the events back and expect errors to carry a line number. The engine test
// records live input to a file, plays that file in a fresh engine and compares what the listeners
// saw in both runs.
TEST(ReplayFile, ReadsEveryKindWithCommentsAndBlankLines) {
    std::istringstream in(
        "# a recorded run\n"
        "\n"
        "1 touch 0 began 160 240.25\n"
        "  1 touch 2 moved -3.5 1e2   # trailing comment\n"
        "7 key back up\n"
        "9 alert 2\n");
    auto r = parseReplay(in);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[0].y, 240.25);
    EXPECT_EQ(r.events[1].touchId, 2);
    EXPECT_EQ(r.events[1].x, -3.5);
    // Exponent notation is accepted: 1e2 reads as 100.
    EXPECT_EQ(r.events[1].y, 100);
    EXPECT_EQ(r.events[2].kind, ReplayEvent::Kind::key);
    // Touch and key events share one integer phase field, so its meaning depends on kind.
    EXPECT_EQ(r.events[2].phase, static_cast<int>(KeyPhase::up));
    EXPECT_EQ(r.events[3].button, 2);
    // Writing an event and reading it back must give an equal one, so the formatter and the parser
    // have to change together.
    for (const auto& e : r.events) {
        std::istringstream back(formatReplayEvent(e));
        auto again = parseReplay(back);
        ASSERT_EQ(again.events.size(), 1u);
        EXPECT_EQ(again.events[0], e) << formatReplayEvent(e);
    }
}

// The tested line is always the third, after a comment and a valid event at frame 5, so comments
// count towards errorLine. The valid line after it must not hide the error. "2 key back down" is
// well formed and fails only because frame 2 follows frame 5; the malformed lines at frames 1 and
// 3 must still report their own complaint, not the order.
TEST(ReplayFile, BadLinesNameTheirLineNumber) {
    struct Case {
        const char* line;
        const char* complaint;
    };
    for (Case c : {Case{"0 touch 0 began 1 2", "frame"}, Case{"x touch 0 began 1 2", "frame"},
                   Case{"3 touch 0 pressed 1 2", "phase"}, Case{"3 touch 0 began 1", "expected"},
                   Case{"3 touch -1 began 1 2", "touch id"}, Case{"3 touch 0 began 1 2z", "position"},
                   Case{"3 key back sideways", "key phase"}, Case{"3 alert 0", "button"}, Case{"3 swipe", "unknown"},
                   Case{"1", "missing"}, Case{"2 key back down", "comes after"}}) {
        std::istringstream in(std::string("# header\n5 key back down\n") + c.line + "\n6 alert 1\n");
        auto r = parseReplay(in);
        EXPECT_FALSE(r.ok()) << c.line;
        EXPECT_EQ(r.errorLine, 3) << c.line;
        EXPECT_NE(r.error.find(c.complaint), std::string::npos) << c.line << " -> " << r.error;
    }
    EXPECT_FALSE(parseReplayFile("/nonexistent/replay.txt").ok());
}

class RecordReplay : public EngineTest {
protected:
    // A run whose touches move a box around; returns what its listener saw.
    std::vector<std::string> play(EngineConfig cfg, const std::function<void(Engine&)>& script) {
        auto& e = start(320, 480, cfg);
        // The rect covers the whole 320 x 480 content area, so no touch inside it can miss.
        auto target = newRect(e.root(), 160, 240, 320, 480);
        std::vector<std::string> seen;
        target->addTouchListener([&](const TouchEvent& t) {
            // to_string keeps six decimals, so 1.0 / 3 is compared as 0.333333. The frame number
            // in front makes a shift in timing show up as a difference.
            seen.push_back(std::to_string(e.frame()) + " " + touchPhaseName(t.phase) + " " + std::to_string(t.x));
            return true;
        });
        e.input().addKeyListener([&](const KeyEvent& k) {
            seen.push_back(std::to_string(e.frame()) + " key " + k.keyName + " " + keyPhaseName(k.phase));
            return true;
        });
        script(e);
        // The engine goes before play() returns, so the recording one is gone when the next run
        // reads its file, and no key listener is left holding a reference to seen.
        engine_.reset();
        return seen;
    }
};

TEST_F(RecordReplay, RecordedRunPlaysBackTheSameEventsAtTheSameFrames) {
    EngineConfig rec;
    rec.recordPath = dir_ / "run.replay";
    auto live = play(rec, [](Engine& e) {
        e.runFrames(2);
        e.input().liveTouch(TouchPhase::began, 0, 100.123456789, 200);
        e.runFrames(3);
        e.input().liveTouch(TouchPhase::moved, 0, 1.0 / 3, 210);
        e.input().liveTouch(TouchPhase::ended, 0, 1.0 / 3, 210);
        e.input().liveKey("back", KeyPhase::up);
        e.runFrames(5);
    });
    // One began, one moved, one ended and one key; without this check two empty runs would compare
    // equal.
    ASSERT_EQ(live.size(), 4u);

    EngineConfig rep;
    rep.replayPath = dir_ / "run.replay";
    auto replayed = play(rep, [](Engine& e) {
        // (5, 5) lies inside the rect, so if this touch were delivered it would add an entry and
        // break the comparison.
        e.input().liveTouch(TouchPhase::began, 0, 5, 5);  // live input is ignored during a replay
        // Matches the 2 + 3 + 5 frames of the recorded run, enough to reach each recorded event.
        e.runFrames(10);
    });
    EXPECT_EQ(replayed, live);
}
