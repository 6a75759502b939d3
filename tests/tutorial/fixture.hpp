#pragma once
// Level 1 as the stage lays it out (background, the first three sets and the hill, no hero), with
// helpers to drive the tutorial panel over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/component/block/level.hpp"
#include "app/component/block/manager.hpp"
#include "app/component/panel/tutorial.hpp"
#include "app/events.hpp"
#include "eng/bus.hpp"
#include "eng/display.hpp"
#include "eng/input.hpp"
#include "eng/trace.hpp"
#include "support/headless.hpp"
#include "uncle.hpp"

namespace tutorialtest {

namespace manager = app::component::block::manager;
namespace tutorial = app::component::panel::tutorial;

class LevelOneTest : public ::testing::Test {
protected:
    LevelOneTest() {
        manager::reset();
        auto& root = engine().root();
        stage = eng::newGroup(root);
        auto bg = eng::newImage(*stage, "images/tafu/bg.jpg", 160, 240);
        bg->xScale = bg->yScale = 0.5;
        // Taps and touches on the bare stage land here.
        bg->addTouchListener([this](const eng::TouchEvent&) { return ++stageTouches, true; });
        back = eng::newGroup(*stage);
        stack = eng::newGroup(*stage);
        const auto& data = app::component::block::level::getLevelData("level", 1);
        manager::init("level", 1);
        manager::createBottom(*stack, 4);
        for (int set = 1; set <= 3; ++set)
            manager::createSet({.group = *stack, .backGroup = *back, .setId = set, .blockKinds = data.blockKinds});
        chain = uncle::Uncle::create();
        chain->andThen([this](uncle::Uncle&, const uncle::Values&) { ++continued; });
    }
    ~LevelOneTest() override { manager::reset(); }

    eng::Engine& engine() { return h.engine(); }
    void tap(double x, double y) {
        engine().input().injectTouch(eng::TouchPhase::began, 0, x, y);
        engine().input().injectTouch(eng::TouchPhase::ended, 0, x, y);
        engine().runFrames(1);
    }
    int triggered(const std::string& name) const {
        int n = 0;
        for (const auto& line : h.engine().trace().linesOf("event")) n += line.value("name", "") == name;
        return n;
    }
    /// Shows tutorial 1 and turns its four pages with taps spaced past the OK delay.
    std::shared_ptr<tutorial::TutorialPanel> showAtPageFive() {
        auto panel = tutorial::showById(chain, 1);
        for (int page = 1; page <= 4; ++page) {
            engine().runFor(tutorial::TutorialPanel::OK_DELAY_MS + 20);
            tap(300, 40);
        }
        return panel;
    }

    mutable testsupport::Headless h;
    std::shared_ptr<eng::Group> stage, back, stack;
    uncle::UnclePtr chain;
    int continued = 0;
    int stageTouches = 0;
};

}  // namespace tutorialtest
