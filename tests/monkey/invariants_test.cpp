// The monkey's judge: each invariant caught on a small trace that breaks it, and a clean run of
// the same shape passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "invariants.hpp"
#include "player.hpp"

namespace {

using nlohmann::json;

const char* const kStage = "lib/app/view/stage";
const char* const kTop = "lib/app/view/top";

// Takes the line by value and stamps the frame on it, so the helpers below can build a whole trace
// entry in one expression.
json at(long long frame, json line) {
    line["frame"] = frame;
    return line;
}
json scene(long long f, const char* name) { return at(f, {{"kind", "scene"}, {"name", name}}); }
json event(long long f, const char* name) { return at(f, {{"kind", "event"}, {"name", name}}); }
// The kind of panel is stored under "name", since "kind" already says that the entry is about a
// panel; in becomes "scene".
json panel(long long f, const char* kind, const char* op, const char* in) {
    return at(f, {{"kind", "panel"}, {"name", kind}, {"op", op}, {"scene", in}});
}
json plain(long long f, const char* kind) { return at(f, {{"kind", kind}}); }

TEST(MonkeyJudge, EachInvariantIsCaughtWhereItBreaks) {
    struct Case {
        const char* invariant;  // empty: the trace is sound
        std::vector<json> trace;
        long long frame;
    };
    // The frame is that of the entry that completes the breach, not where it began: the collection
    // panel opens at 5, but the breach is at 9, when the scene changes with it still open. The
    // sound trace and the last case differ in the answer to the quit alert: index 1 allows the
    // exit, index 2 does not.
    const std::vector<Case> cases = {
        {"", {scene(1, kTop), panel(5, "setting", "open", kTop), panel(9, "setting", "close", kTop), scene(10, kStage),
              event(12, "get-score"), plain(13, "sweat"), plain(14, "pause"), plain(20, "resume"), event(30, "failure"),
              at(40, {{"kind", "alert"}, {"id", 3}, {"title", "ゲームの終了"}}), at(41, {{"kind", "alert-choice"}, {"id", 3}, {"index", 1}}),
              plain(41, "exit")}, 0},
        {"one scene change at a time", {scene(1, kTop), at(7, {{"kind", "scene-request"}, {"name", kStage}, {"changing", true}})}, 7},
        {"no panel of a scene that is not current", {scene(1, kTop), panel(5, "collection", "open", kTop), scene(9, kStage)}, 9},
        {"at most one panel of each kind", {scene(1, kTop), panel(5, "setting", "open", kTop), panel(6, "setting", "open", kTop)}, 6},
        {"no success or failure while paused", {scene(1, kStage), plain(4, "pause"), event(8, "success")}, 8},
        {"no sweat sound outside a running play", {scene(1, kStage), event(4, "failure"), plain(6, "sweat")}, 6},
        {"no sweat sound outside a running play", {scene(1, kStage), plain(4, "pause"), plain(6, "sweat")}, 6},
        {"no sweat sound outside a running play", {scene(1, kStage), panel(4, "continue", "open", kStage), plain(6, "sweat")}, 6},
        {"the score never changes after a play has ended", {scene(1, kStage), event(4, "success"), event(9, "get-score")}, 9},
        {"the game exits only through the quit alert",
         {scene(1, kTop), at(40, {{"kind", "alert"}, {"id", 3}, {"title", "ゲームの終了"}}),
          at(41, {{"kind", "alert-choice"}, {"id", 3}, {"index", 2}}), plain(42, "exit")}, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.invariant ? c.invariant : "a sound run");
        const auto breach = monkey::judge(c.trace);
        if (!*c.invariant) {
            // The message is evaluated just when the check fails, so breach is read here when it
            // holds a value.
            EXPECT_FALSE(breach) << breach->invariant << " at " << breach->frame;
            continue;
        }
        // Ends the test if nothing was found, since the next lines read through breach.
        ASSERT_TRUE(breach);
        EXPECT_EQ(breach->invariant, c.invariant);
        EXPECT_EQ(breach->frame, c.frame);
    }
}

TEST(MonkeyPlayer, TheSameSeedPlaysTheSameAndNamesItself) {
    const std::string a = monkey::randomReplay(7, 600), b = monkey::randomReplay(7, 600);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, monkey::randomReplay(8, 600));
    // Searching backwards from position 0 can match at the start alone, so this demands that the
    // replay opens with its seed, which is what allows it to be made again.
    EXPECT_EQ(a.rfind("# seed 7\n", 0), 0u);
    // A longer replay, 3600 against 600, gives each kind of input room to turn up; with the seed
    // fixed the outcome is the same on each run.
    for (const char* what : {" touch 1 began", " key back up", " alert ", " key focus down"})
        EXPECT_NE(monkey::randomReplay(7, 60 * 60).find(what), std::string::npos) << what;
}

}  // namespace
