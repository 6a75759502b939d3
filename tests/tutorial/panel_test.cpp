// The tutorial panel over level 1: pages turned by taps (not in their first 100 ms), the veil
// that blocks the stage, the hole that lets one block be knocked, the finger, and the end.
#include <filesystem>

#include "app/common/globals.hpp"

#include "fixture.hpp"

using namespace tutorialtest;

namespace {

TEST_F(LevelOneTest, PagesTurnOnTapsButNotInTheirFirstMoments) {
    engine().runFor(500);  // the blocks have faded in
    auto panel = tutorial::showById(chain, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible);
    EXPECT_TRUE(panel->isActive);
    EXPECT_DOUBLE_EQ(panel->x, 160);
    EXPECT_DOUBLE_EQ(panel->body().xScale, 0.5);
    EXPECT_FALSE(panel->curtain()->isVisible);
    EXPECT_TRUE(app::common::globals().panelStack.empty()) << "the back key does not close it";

    for (int page = 1; page <= 4; ++page) {
        EXPECT_EQ(panel->currentStep(), page);
        EXPECT_DOUBLE_EQ(panel->textBox->alpha, 1) << page;
        EXPECT_DOUBLE_EQ(panel->maskBody->alpha, 0) << page;
        EXPECT_EQ(panel->maskBody->mask(), nullptr) << page;
        ASSERT_NE(panel->titleText, nullptr);
        EXPECT_EQ(panel->titleText->lines().size(), 4u) << "three lines and the closing break";
        tap(300, 40);  // at once: too early
        EXPECT_EQ(panel->currentStep(), page) << "a tap in the first 100 ms is ignored";
        engine().runFor(tutorial::TutorialPanel::OK_DELAY_MS);
        tap(66, 336);  // over a block: turns the page, knocks nothing
        EXPECT_EQ(panel->currentStep(), page + 1);
    }
    EXPECT_EQ(triggered(app::events::TUTORIAL_OK), 4);
    EXPECT_EQ(triggered(app::events::GET_SCORE), 0);
    EXPECT_EQ(stageTouches, 0) << "the veil swallowed every touch";
    EXPECT_EQ(continued, 0);
}

TEST_F(LevelOneTest, TheArrowBlinksWhileAPageWaits) {
    auto panel = tutorial::showById(chain, 1);
    int flips = 0;
    double last = panel->okTriangle->alpha;
    for (int i = 0; i < 66; ++i) {  // 1.1 s: every 250 ms
        engine().runFrames(1);
        flips += panel->okTriangle->alpha != last;
        last = panel->okTriangle->alpha;
    }
    EXPECT_EQ(flips, 4);
}

TEST_F(LevelOneTest, OnTheLastStepOnlyTheBlockInTheHoleTakesTouchesAndKnockingItEnds) {
    engine().runFor(500);
    const auto baselineOk = engine().bus().observerCount(app::events::TUTORIAL_OK);
    auto panel = showAtPageFive();
    ASSERT_EQ(panel->currentStep(), 5);
    EXPECT_DOUBLE_EQ(panel->textBox->alpha, 0);
    EXPECT_DOUBLE_EQ(panel->okTriangle->alpha, 0);
    EXPECT_DOUBLE_EQ(panel->titleText->alpha, 0);
    EXPECT_DOUBLE_EQ(panel->maskBody->alpha, 0.3);
    ASSERT_NE(panel->maskBody->mask(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(h.dataDir() / "tmp")) << "the veil's mask is made in memory, not through a file";

    engine().runFor(tutorial::TutorialPanel::OK_DELAY_MS + 50);
    tap(66, 336);  // a block outside the hole
    tap(30, 100);  // the bare stage
    engine().runFor(400);
    EXPECT_EQ(triggered(app::events::GET_SCORE), 0);
    EXPECT_EQ(stageTouches, 0);
    EXPECT_EQ(triggered(app::events::TUTORIAL_OK), 4) << "no more OK taps on the last step";
    EXPECT_FALSE(panel->isRemoved());

    tap(156, 262);  // the block under the hole
    engine().runFor(150);
    EXPECT_FALSE(panel->isRemoved()) << "the knock scores only after 200 ms";
    engine().runFor(100);
    EXPECT_EQ(triggered(app::events::GET_SCORE), 1);
    EXPECT_TRUE(panel->isRemoved());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(engine().bus().observerCount(app::events::GET_SCORE), 0u);
    EXPECT_EQ(engine().bus().observerCount(app::events::TUTORIAL_OK), baselineOk);

    engine().trace().clear();
    tap(66, 336);  // the stage is the player's again
    engine().runFor(300);
    EXPECT_EQ(triggered(app::events::GET_SCORE), 1);
}

TEST_F(LevelOneTest, TheFingerPressesInAtTheHoleEverySecond) {
    auto panel = showAtPageFive();
    engine().runFor(950);
    EXPECT_EQ(panel->finger, nullptr) << "not before a second has passed";
    engine().runFor(100);
    ASSERT_NE(panel->finger, nullptr);
    // 30 content units right of and below the hole's centre, in body units from the centre.
    EXPECT_DOUBLE_EQ(panel->finger->x, (156 - 160) * 2 + 60);
    EXPECT_DOUBLE_EQ(panel->finger->y, (260 - 240) * 2 + 60);
    EXPECT_LT(panel->finger->alpha, 0.3);
    EXPECT_GT(panel->finger->xScale, 1.3);
    engine().runFor(850);
    EXPECT_GT(panel->finger->alpha, 0.95);
    EXPECT_LT(panel->finger->xScale, 1.05);
    engine().runFor(100);  // the next press starts over
    EXPECT_LT(panel->finger->alpha, 0.3);
    EXPECT_DOUBLE_EQ(panel->finger->x, 52);
}

TEST_F(LevelOneTest, AnUnknownTutorialContinuesTheChainAtOnce) {
    const int before = engine().root().numChildren();
    EXPECT_EQ(tutorial::showById(chain, 7), nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(engine().root().numChildren(), before);
    EXPECT_EQ(tutorial::showById(nullptr, 1)->currentStep(), 1) << "a missing chain is no error";
}

TEST_F(LevelOneTest, PositionsMoveTheNarratorGroupAndRestartTheBob) {
    auto panel = tutorial::showById(chain, 1);
    struct Case {
        void (tutorial::TutorialPanel::*op)();
        double shift;
    };
    for (Case c : {Case{&tutorial::TutorialPanel::setMiddlePosition, -300},
                   Case{&tutorial::TutorialPanel::setUpperPosition, -600},
                   Case{&tutorial::TutorialPanel::setLowerPosition, 0}}) {
        engine().runFor(200);  // let the bob move the narrator off its place
        (panel.get()->*c.op)();
        EXPECT_DOUBLE_EQ(panel->textBox->y, 363 + c.shift);
        EXPECT_DOUBLE_EQ(panel->titleText->y, 325 + c.shift);
        EXPECT_DOUBLE_EQ(panel->witch->y, 330 + c.shift);
        EXPECT_DOUBLE_EQ(panel->okTriangle->y, 416 + c.shift);
        ASSERT_TRUE(panel->witchTimer);
        EXPECT_DOUBLE_EQ(panel->witchTimer->originY, 330 + c.shift);
    }
}

}  // namespace

namespace {

// The veil's holes (a box, and a disc as wide as the hole) sit over the same content spot on every screen shape: the mask picture is
// drawn in device pixels and scaled back to body units.
TEST(TutorialVeil, TheHoleLetsTouchesThroughOnEveryScreenShape) {
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{320, 480}, Screen{640, 1136}, Screen{750, 1334}, Screen{1024, 768}, Screen{1536, 2048}}) {
        testsupport::Headless h([s](eng::EngineConfig& c) {
            c.pixelWidth = s.w;
            c.pixelHeight = s.h;
        });
        auto panel = tutorial::showById(nullptr, 1);
        panel->setWindow({{"rect", 156, 260, 72, 72, 0}, {"circle", 60, 400, 40, 40, 0}});
        ASSERT_NE(panel->maskBody->mask(), nullptr) << s.w << "x" << s.h;
        auto veiled = [&](double x, double y) {
            for (auto& o : h.engine().input().hitList(x, y, false))
                if (o.get() == panel->maskBody.get()) return true;
            return false;
        };
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h);
        for (auto [x, y] : {std::pair{156.0, 260.0}, {123.0, 227.0}, {189.0, 293.0}, {60.0, 400.0}, {72.0, 400.0}, {60.0, 388.0}})
            EXPECT_FALSE(veiled(x, y)) << where << " inside at " << x << "," << y;
        for (auto [x, y] : {std::pair{117.0, 260.0}, {195.0, 260.0}, {156.0, 221.0}, {156.0, 299.0}, {60.0, 377.0},
                            {77.0, 417.0}, {5.0, 5.0}, {315.0, 475.0}})
            EXPECT_TRUE(veiled(x, y)) << where << " outside at " << x << "," << y;
        panel->setWindow({});
        EXPECT_EQ(panel->maskBody->mask(), nullptr);
        EXPECT_TRUE(veiled(156, 260)) << where << ": a veil without holes covers everything";
    }
}

// A hole may be turned: a 100 x 20 bar rotated by 90 degrees stands upright.
TEST(TutorialVeil, RotatedHolesTurnAroundTheirCentre) {
    testsupport::Headless h;
    auto panel = tutorial::showById(nullptr, 1);
    panel->setWindow({{"rect", 160, 240, 100, 20, 90}});
    auto veiled = [&](double x, double y) {
        for (auto& o : h.engine().input().hitList(x, y, false))
            if (o.get() == panel->maskBody.get()) return true;
        return false;
    };
    EXPECT_FALSE(veiled(160, 200));
    EXPECT_FALSE(veiled(160, 280));
    EXPECT_TRUE(veiled(200, 240));
    EXPECT_TRUE(veiled(120, 240));

    // New holes whose last one is the same: a fresh mask, not a cached one.
    panel->setWindow({{"rect", 60, 60, 20, 20, 0}, {"rect", 160, 240, 100, 20, 0}});
    EXPECT_FALSE(veiled(60, 60));
    EXPECT_FALSE(veiled(200, 240));
    EXPECT_TRUE(veiled(160, 200));
}

}  // namespace
