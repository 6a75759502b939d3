/*
 * Drives scene changes frame by frame on a headless engine and checks the order of scene
 * callbacks, the views' alpha and the trace. The fixture registers two scenes whose factories
 * count what they make and whose objects write into one shared log. A request made with gotoScene
 * takes effect in a later runFrames, so the tests ask, run frames and then look. Timed changes
 * need one frame to start, and after that a frame is worth 1000/60 ms.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/display.hpp"
#include "eng/input.hpp"
#include "eng/object.hpp"
#include "eng/scene.hpp"
#include "eng/trace.hpp"
#include "headless.hpp"

namespace {

using eng::Phase;
using eng::SceneManager;
using eng::SceneOptions;
using nlohmann::json;

/// Writes every callback as "<scene> <callback> [<phase>] [<params>]" into a shared log.
class LoggingScene : public eng::Scene {
public:
    LoggingScene(std::string tag, std::vector<std::string>& log) : tag_(std::move(tag)), log_(log) {}
    // dump() writes object keys in sorted order, which is why the expected strings have level
    // before mode although the test passes mode first.
    void create(eng::Group&, const json& params) override { log_.push_back(tag_ + " create " + params.dump()); }
    void show(Phase phase, const json& params) override {
        log_.push_back(tag_ + " show " + eng::phaseName(phase) + " " + params.dump());
        // Runs after the line is logged, so whatever the hook asks for shows up later in the log.
        if (onShow) onShow(phase);
    }
    void hide(Phase phase) override { log_.push_back(tag_ + " hide " + eng::phaseName(phase)); }
    void destroy() override { log_.push_back(tag_ + " destroy"); }

    std::function<void(Phase)> onShow;

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

/// The log outlives the engine, whose scene manager calls destroy as it goes.
struct SceneLog {
    std::vector<std::string> log;
    std::map<std::string, int> made;
};

// SceneLog must stay the first base: bases are destroyed in reverse order, so the engine in
// HeadlessTest goes while log still exists.
class SceneTest : public SceneLog, public engine_time::HeadlessTest {
protected:
    SceneManager& scenes = engine.scenes();
    eng::Trace& trace = engine.trace();
    eng::Group* layer = &engine.scenesLayer();

    void SetUp() override {
        HeadlessTest::SetUp();
        for (std::string name : {"top", "stage"}) {
            // name is captured by value because the factory runs after the loop variable is gone.
            scenes.registerScene(name, [this, name] {
                ++made[name];
                return std::make_unique<LoggingScene>(name, log);
            });
        }
    }
    // The cast holds because the factories in SetUp make nothing but LoggingScene. getScene gives
    // null before a scene's first entry, so enter it first.
    LoggingScene& scene(const std::string& name) { return static_cast<LoggingScene&>(*scenes.getScene(name)); }
    eng::Group& view(const std::string& name) { return scenes.getScene(name)->view(); }
    /// Enters a scene with a cut and clears the log.
    void enter(const std::string& name) {
        scenes.gotoScene(name);
        runFrames(1);
        log.clear();
    }
};

TEST_F(SceneTest, FirstEntryCreatesShowsAndTraces) {
    scenes.gotoScene("top", {"fade", 0, {{"mode", "level"}, {"level", 1}}});
    EXPECT_EQ(scenes.getScene("top"), nullptr);  // waits for the safe point
    runFrames(1);
    const std::string p = R"({"level":1,"mode":"level"})";
    EXPECT_EQ(log, (std::vector<std::string>{"top create " + p, "top show will " + p, "top show did " + p}));
    EXPECT_EQ(scenes.getSceneName("current"), "top");
    EXPECT_TRUE(view("top").isVisible);
    EXPECT_EQ(view("top").alpha, 1);
    EXPECT_EQ(view("top").parent(), layer);
    auto lines = trace.linesOf("scene");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "top");
    EXPECT_EQ(lines[0]["params"], json::parse(p));
    EXPECT_EQ(lines[0]["frame"], engine.frame());
}

TEST_F(SceneTest, PhasesOfAChangeInOrderAndCreateOnlyOnce) {
    enter("top");
    scenes.gotoScene("stage", {"", 0, {{"level", 3}}});
    runFrames(1);
    scenes.gotoScene("top", {"", 0, {{"level", 4}}});
    runFrames(1);
    // The new scene is created before the old one hears of the change; then both get will and both
    // get did, the old one first each time. The way back has no create, since top was kept.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "stage create {\"level\":3}", "top hide will", "stage show will {\"level\":3}",
                       "top hide did", "stage show did {\"level\":3}",
                       "stage hide will", "top show will {\"level\":4}", "stage hide did",
                       "top show did {\"level\":4}"}));
    EXPECT_EQ(made["top"], 1);
    EXPECT_EQ(made["stage"], 1);
    EXPECT_FALSE(view("stage").isVisible);
    EXPECT_EQ(scenes.getSceneName("current"), "top");
    EXPECT_EQ(scenes.getSceneName("previous"), "stage");
}

TEST_F(SceneTest, FadeRunsOutThenInOverTheGivenTime) {
    enter("top");
    scenes.gotoScene("stage", {"fade", 400, {}});
    runFrames(1);  // starts at 16.7 ms
    EXPECT_TRUE(view("stage").isVisible);
    EXPECT_EQ(view("stage").alpha, 0);
    EXPECT_EQ(scenes.getSceneName("current"), "stage");
    // The 400 ms are split into 200 out and 200 in, so 100 ms is half of the first part. The
    // frames after the start add up to 6 + 6 + 6 + 5 + 1 = 24, which is 400 ms.
    runFrames(6);  // 100 ms in: the old view half gone, the new one still clear
    EXPECT_NEAR(view("top").alpha, 0.5, 1e-6);
    EXPECT_EQ(view("stage").alpha, 0);
    runFrames(6);  // 200 ms: the old view is gone
    EXPECT_FALSE(view("top").isVisible);
    runFrames(6);  // 300 ms
    EXPECT_NEAR(view("stage").alpha, 0.5, 1e-6);
    EXPECT_TRUE(scenes.isChanging());
    EXPECT_EQ(log.back(), "stage show will {}");
    runFrames(5);  // 383 ms: not yet
    EXPECT_EQ(log.back(), "stage show will {}");
    runFrames(1);  // 400 ms
    EXPECT_EQ(log.back(), "stage show did {}");
    EXPECT_EQ(view("stage").alpha, 1);
    EXPECT_EQ(view("top").alpha, 1);  // ready for its next visit
    EXPECT_FALSE(view("top").isVisible);
    EXPECT_FALSE(scenes.isChanging());
}

TEST_F(SceneTest, CrossFadeRunsBothViewsAtOnce) {
    enter("top");
    scenes.gotoScene("stage", {"crossFade", 300, {}});
    // One frame starts the change and nine more make 150 ms; both views use the whole 300 ms,
    // unlike in a fade.
    runFrames(10);  // 150 ms of 300
    EXPECT_NEAR(view("top").alpha, 0.5, 1e-6);
    EXPECT_NEAR(view("stage").alpha, 0.5, 1e-6);
    EXPECT_GT(layer->indexOf(&view("stage")), layer->indexOf(&view("top")));
    runFrames(8);
    EXPECT_EQ(log.back(), "stage show will {}");
    runFrames(1);
    EXPECT_EQ(log.back(), "stage show did {}");
}

TEST_F(SceneTest, ReenteringTheCurrentSceneHidesThenShowsAgain) {
    enter("stage");
    scenes.gotoScene("stage", {"fade", 200, {{"level", 2}}});
    // One frame to start plus three of 16.7 ms. The scene has a single view, so nothing can
    // overlap: 100 ms out come first, and show will follows at the turn.
    runFrames(4);  // 50 ms of 200: fading out
    EXPECT_EQ(log, (std::vector<std::string>{"stage hide will"}));
    EXPECT_NEAR(view("stage").alpha, 0.5, 1e-6);
    runFrames(3);  // 100 ms: hidden, rebuilt while off screen
    EXPECT_EQ(log, (std::vector<std::string>{"stage hide will", "stage hide did", "stage show will {\"level\":2}"}));
    runFrames(6);
    EXPECT_EQ(log.back(), "stage show did {\"level\":2}");
    EXPECT_EQ(view("stage").alpha, 1);
    EXPECT_EQ(made["stage"], 1);
    // enter clears the log but not the trace, so its own entry is counted as well.
    EXPECT_EQ(trace.linesOf("scene").size(), 2u);
}

TEST_F(SceneTest, ChangeAskedInsideACallbackWaitsForTheNextSafePoint) {
    enter("top");
    scene("top").onShow = [this](Phase phase) {
        if (phase == Phase::did) scenes.gotoScene("stage", {"", 0, {}});
    };
    // Going to the current scene again is what makes its show callbacks, and so the hook, run.
    scenes.gotoScene("top");
    runFrames(1);
    EXPECT_EQ(log.back(), "top show did {}");  // not entered under top's own callback
    runFrames(1);
    EXPECT_EQ(log.back(), "stage show did {}");
    EXPECT_EQ(scenes.getSceneName("current"), "stage");
}

TEST_F(SceneTest, RequestDuringAFadeStartsWhenItEndsAndTheLastWins) {
    enter("top");
    scenes.gotoScene("stage", {"fade", 100, {}});
    runFrames(2);
    scenes.gotoScene("top", {"", 0, {{"from", "first"}}});
    scenes.gotoScene("top", {"", 0, {{"from", "second"}}});
    // The fade needs six frames after its start; one has passed, so the last of these five ends
    // it. The waiting request starts a frame later.
    runFrames(5);  // the fade ends
    EXPECT_EQ(scenes.getSceneName("current"), "stage");
    runFrames(1);
    EXPECT_EQ(scenes.getSceneName("current"), "top");
    EXPECT_EQ(log.back(), "top show did {\"from\":\"second\"}");
}

TEST_F(SceneTest, RemovedSceneIsDestroyedAndMadeAnewOnTheNextVisit) {
    enter("top");
    scenes.gotoScene("stage");
    runFrames(1);
    // Kept only as an address to search for; removing the scene may end the view's life, so don't
    // dereference it after that.
    eng::Group* oldView = &view("top");
    scenes.removeScene("top");
    EXPECT_EQ(log.back(), "top destroy");
    EXPECT_EQ(scenes.getScene("top"), nullptr);
    EXPECT_EQ(layer->indexOf(oldView), -1);
    scenes.gotoScene("top");
    runFrames(1);
    EXPECT_EQ(made["top"], 2);
    scenes.removeScene("top");  // the current scene: gone, and nothing is current
    EXPECT_EQ(scenes.getSceneName("current"), "");
    scenes.removeScene("top");  // twice is harmless
}

TEST_F(SceneTest, RemovalAskedFromACallbackWaitsUntilTheCallbackReturns) {
    enter("top");
    scene("top").onShow = [this](Phase phase) {
        // Destroying the scene here would delete the object whose show, and whose onShow, is still
        // running.
        if (phase == Phase::will) scenes.removeScene("top");
    };
    scenes.gotoScene("top", {"fade", 100, {}});
    runFrames(10);
    // Asked in the middle of its own change: the scene finishes the change, then goes.
    EXPECT_EQ(log, (std::vector<std::string>{"top hide will", "top hide did", "top show will {}",
                                             "top show did {}", "top destroy"}));
    EXPECT_EQ(scenes.getScene("top"), nullptr);
}

TEST_F(SceneTest, TapsDuringAChangeDoNotReachTheScenes) {
    enter("top");
    EXPECT_EQ(engine.root().child(0).get(), layer);  // panels inserted into root lie above scenes
    int taps = 0;
    auto button = eng::newRect(view("top"), 160, 240, 100, 100);
    button->addTapListener([&](const eng::TapEvent&) { return ++taps, true; });
    auto tap = [this] {
        engine.input().injectTouch(eng::TouchPhase::began, 0, 160, 240);
        engine.input().injectTouch(eng::TouchPhase::ended, 0, 160, 240);
        runFrames(1);
    };
    tap();
    EXPECT_EQ(taps, 1);
    scenes.gotoScene("stage", {"fade", 400, {}});
    runFrames(1);
    tap();  // the button is still on screen, fading out: a second start must not get through
    EXPECT_EQ(taps, 1);
    // These 500 ms outlast the 400 ms fade. top then comes back with the view it had, so the same
    // button counts the last tap.
    runFrames(30);
    scenes.gotoScene("top");
    runFrames(1);
    tap();
    EXPECT_EQ(taps, 2);
}

TEST_F(SceneTest, UnknownSceneIsIgnored) {
    enter("top");
    scenes.gotoScene("nowhere");
    // Two frames show that the request is dropped rather than kept waiting for a safe point.
    runFrames(2);
    EXPECT_EQ(scenes.getSceneName("current"), "top");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(scenes.isChanging());
}

}  // namespace
