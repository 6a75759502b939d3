#include "app/view/stage.hpp"

#include <algorithm>
#include <cmath>

#include "app/common/panels.hpp"
#include "app/view/flow.hpp"
#include "app/common/globals.hpp"
#include "app/component/block/manager.hpp"
#include "app/datasource/local.hpp"
#include "app/events.hpp"
#include "app/model/logger.hpp"
#include "app/model/se.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "app/view/stage_links.hpp"
#include "app/view/stage_physics.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"
#include "eng/physics.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"
#include "app/common/play_mode.hpp"

namespace app::view::stage {
namespace {

namespace block = app::component::block;
namespace manager = app::component::block::manager;
namespace level = app::component::block::level;
namespace user = app::model::user;

constexpr int kFirstAddedSet = 4;
constexpr double kKeepStackMs = 250;

std::string scoreText(double score) {
    const double whole = std::floor(score);
    return whole == score ? std::to_string(static_cast<long long>(whole)) : std::to_string(score);
}

std::optional<int> levelOf(const Play& play) { return isMode(play.mode, PlayMode::level) ? play.level : std::nullopt; }

// Mode and level come from the record when it names a mode; otherwise the last play's stay.
void readRecord(Play& play, const nlohmann::json& params) {
    const bool hasMode = params.is_object() && params.contains("mode") && params["mode"].is_string();
    if (hasMode) {
        play.mode = params["mode"].get<std::string>();
        play.level = std::nullopt;
        if (params.contains("level") && params["level"].is_number()) play.level = params["level"].get<int>();
    }
    if (!parsePlayMode(play.mode)) {
        eng::logLine("stage", "unknown mode \"" + play.mode + "\"; playing level 1");
        play.mode = "level";
        play.level = 1;
    }
    if (isMode(play.mode, PlayMode::level)) {
        const int wanted = play.level.value_or(1);
        play.level = std::clamp(wanted, 1, level::levelCount());
        if (*play.level != wanted) eng::logLine("stage", "no level " + std::to_string(wanted) + "; playing level " + std::to_string(*play.level));
    }
    play.isHard = params.is_object() && params.value("isHard", false);
    play.startRecord = params.is_object() ? params : nlohmann::json::object();
    // A record without a mode restarts the play it continues: retry must find the same stage.
    if (!hasMode) {
        play.startRecord["mode"] = play.mode;
        if (play.level && isMode(play.mode, PlayMode::level)) play.startRecord["level"] = *play.level;
    }
}

}  // namespace

nlohmann::json makeRecord(const Play& play, const nlohmann::json& capture) {
    nlohmann::json record = {{"mode", play.mode},        {"isHard", play.isHard},       {"score", play.score},
                             {"percent", play.percent},  {"star", play.currentStars},   {"capture", capture}};
    if (auto lvl = levelOf(play)) record["level"] = *lvl;
    return record;
}

void StageScene::create(eng::Group& view, const nlohmann::json&) {
    const auto& g = app::common::globals();
    auto bg = eng::newImage(view, "images/tafu/bg.jpg", g.centerX, g.centerY);
    bg->xScale = bg->yScale = 0.5;
    bg->name = "background";
    // Blocks react to the start of a touch and the hero passes its taps on, so any tap on the
    // stage ends up here.
    bg->addTapListener([](const eng::TapEvent&) {
        manager::releaseGrumbo();
        eng::current().bus().trigger(events::TAP_SCREEN);
        return true;
    });
    observeBus();
}

void StageScene::observeBus() {
    auto& bus = eng::current().bus();
    observers_.push_back(bus.observe(events::GET_SCORE, [this](const eng::Bus::Args& a) { onGetScore(a); }));
    observers_.push_back(bus.observe(events::ADD_SET, [this](const eng::Bus::Args&) { onAddSet(); }));
    observers_.push_back(bus.observe(events::UP, [this](const eng::Bus::Args& a) { onUp(a); }));
    observers_.push_back(bus.observe(events::PINCH, [this](const eng::Bus::Args&) { onPinch(); }));
    observers_.push_back(bus.observe(events::RESCUE, [this](const eng::Bus::Args&) { hud_.showPauseButton(false); }));
    observers_.push_back(bus.observe(events::RESCUED, [this](const eng::Bus::Args&) { onRescued(); }));
    observers_.push_back(bus.observe(events::FAILURE, [this](const eng::Bus::Args&) { onFailure(); }));
    observers_.push_back(bus.observe(events::SUCCESS, [this](const eng::Bus::Args&) { onSuccess(); }));
}

void StageScene::show(eng::Phase phase, const nlohmann::json& params) {
    if (phase != eng::Phase::will) return;
    ++playSerial_;
    removeLayers();
    play_.ended = play_.started = false;
    dropCapture();
    readRecord(play_, params);
    play_.currentStars = 0;
    play_.percent = 0;
    setUpPlay();
    buildDisplay();
    // A pinch or the landing captures the content's top square: its target is made while the
    // play runs, not in the step that captures.
    eng::current().native().prepareCapture(CAPTURE_SIZE, CAPTURE_SIZE);
    app::model::logger::logPlay("play", play_.mode, levelOf(play_), play_.isHard);
}

void StageScene::removeLayers() {
    if (stack_) stack_->removeSelf();
    if (back_) back_->removeSelf();
    stack_.reset();
    back_.reset();
}

void StageScene::setUpPlay() {
    auto& physics = eng::current().physics();
    physics.start();
    tuneWorld(physics);
    removeLayers();
    physics.startAfresh();  // a play runs the same whatever was played before it
    play_.data = level::getLevelData(play_.mode, play_.level.value_or(0));
    play_.knockedCells = 0;
    play_.totalHeight = play_.data.setCount * SET_HEIGHT;
    back_ = eng::newGroup(view());
    back_->name = "back";
    stack_ = eng::newGroup(view());
    stack_->name = "stack";
    view().insert(2, back_);  // just above the background
    view().insert(3, stack_);

    manager::init(play_.mode, levelOf(play_));
    play_.storedStars = 0;
    if (auto lvl = levelOf(play_)) {
        // Read once: a knock scores often, and the stored best only changes once the play ends.
        play_.storedStars = user::loadLevelStar(*lvl, play_.isHard);
        const double progress = static_cast<double>(user::loadLevelProgress(*lvl, play_.isHard));
        manager::createProgress(*stack_, play_.totalHeight, progress);
    }
    manager::createBottom(*stack_, kFirstAddedSet);
    for (int set = 1; set < kFirstAddedSet; ++set)
        manager::createSet({.group = *stack_, .backGroup = *back_, .setId = set, .blockKinds = play_.data.blockKinds});
    manager::createStar({.group = *stack_, .isHard = play_.isHard, .starList = play_.data.starList,
                         .charId = user::currentChar()});
    manager::createWitch(*stack_);
    startHero();
    play_.setLimit = play_.data.setCount;
    play_.currentSet = kFirstAddedSet;
    play_.scrolled = 0;
    play_.addedCount = 0;
    keepStack();
    // Scrolling keeps the stack too, but nothing scrolls while a continue is on offer or once the
    // play is over, and a block falling off then must not fall for ever.
    eng::current().timers().performWithDelay(kKeepStackMs, [](const eng::TimerEvent&) { keepStack(); }, 0, stack_);
}

void StageScene::startHero() {
    const bool firstRun = isMode(play_.mode, PlayMode::level) && play_.level == 1 && !app::model::tutorial::isRead("stage1");
    if (firstRun) {
        manager::startTutorialGrumbo(*stack_);
        links_.showTutorial1();
    } else if (isMode(play_.mode, PlayMode::level)) {
        manager::startTutorialGrumbo(*stack_);
    } else {
        manager::startGrumbo();
    }
}

void StageScene::buildDisplay() {
    clock_.stop();
    if (hud_.layer) hud_.layer->removeSelf();
    play_.score = 0;
    hud_ = buildHud(view(), play_.mode, links_.createProgressBar, [this] { openPause(); });
    play_.knockedCells = 0;
    if (isMode(play_.mode, PlayMode::timeattack)) clock_.start(hud_.clock, [this] { return play_.started; }, hud_.shadow);
    updateStars();
}

void StageScene::openPause() {
    if (play_.ended || !app::common::panels::mayOpen("pause")) return;
    links_.openPausePanel(view(), play_.startRecord);
}

void StageScene::pauseIfRunning() {
    if (flow::leaving() || app::common::panels::count("tutorial") > 0 || app::common::panels::count("loading") > 0)
        return;
    openPause();
}

void StageScene::updateStars() {
    if (!isMode(play_.mode, PlayMode::level)) return;
    const int n = level::currentStar(play_.data, play_.knockedCells, play_.storedStars);
    hud_.lightStars(n);
    play_.currentStars = n;
}

void StageScene::onGetScore(const eng::Bus::Args& args) {
    if (play_.ended) return;  // a block knocked after the landing scores nothing: the record is made
    const double points = args.size() > 0 && args[0].is_number() ? args[0].get<double>() : 0;
    const int cells = args.size() > 1 && args[1].is_number() ? args[1].get<int>() : 0;
    play_.score += points;
    hud_.setScore(scoreText(play_.score));
    play_.knockedCells += cells;
    updateStars();
    play_.started = true;
}

void StageScene::onUp(const eng::Bus::Args& args) {
    if (args.empty() || !args[0].is_number() || !stack_) return;
    play_.scrolled += args[0].get<double>();
    // A loop rather than a test for exactly one more set: a long scroll must not skip adding.
    while (play_.scrolled - play_.addedCount * SET_HEIGHT >= SET_HEIGHT) {
        eng::current().bus().trigger(events::ADD_SET);
        ++play_.addedCount;
    }
    const double moved = std::abs(manager::state().movedY);
    play_.percent = play_.totalHeight > 0 ? std::min(1.0, moved / play_.totalHeight) : 0;
    if (isMode(play_.mode, PlayMode::timeattack) && hud_.progressBar.progress) hud_.progressBar.progress(play_.percent);
    keepStack();
}

void StageScene::onAddSet() {
    if (!stack_ || play_.currentSet > play_.setLimit) return;
    ++play_.currentSet;
    if (auto hill = block::alive(manager::state().bottom)) hill->upY(SET_HEIGHT);
    manager::createSet({.group = *stack_, .backGroup = *back_, .setId = play_.currentSet - 1,
                        .blockKinds = play_.data.blockKinds});
    keepStack();
}

void StageScene::onPinch() {
    if (!play_.capture.is_null()) return;
    play_.capture = links_.captureScreen();
    eng::current().native().prepareCapture(CAPTURE_SIZE, CAPTURE_SIZE);  // the landing's follows
}

void StageScene::onRescued() {
    hud_.showPauseButton(true);
    if (!isMode(play_.mode, PlayMode::timeattack) || !clock_.running()) return;
    clock_.addPenalty(RESCUE_PENALTY_MS);
    hud_.showPenalty();
}

void StageScene::onFailure() {
    if (play_.ended) return;
    play_.ended = true;
    eng::current().timers().performWithDelay(0, [](const eng::TimerEvent&) { app::model::se::play("fall"); });
    app::model::se::aseOff();
    hud_.showPauseButton(false);
    app::model::logger::logPlay("failure", play_.mode, levelOf(play_), play_.isHard);
    if (isMode(play_.mode, PlayMode::challenge)) {
        links_.openSuccessPanel(makeRecord(play_, play_.capture));
        return;
    }
    if (auto lvl = levelOf(play_)) user::saveLevelProgress(*lvl, 0, play_.isHard);
    const nlohmann::json record = makeRecord(play_, nullptr);
    const unsigned serial = playSerial_;
    // The stage starts to leave now: nothing on it answers during the white fade.
    auto departure = flow::leave();
    eng::TransitionOptions fade;
    fade.time = WHITE_FADE_MS;
    fade.onComplete = [this, serial, record, departure](eng::DisplayObject&) {
        if (serial != playSerial_ || !departure) return;
        flow::complete(*departure, names::RESULT, {"fade", 0, record});
    };
    eng::current().transitions().to(hud_.white, {{"alpha", 1}}, fade);
}

void StageScene::onSuccess() {
    if (play_.ended) return;
    play_.ended = true;
    hud_.showPauseButton(false);
    if (isMode(play_.mode, PlayMode::timeattack)) {
        clock_.pause();
        play_.score = clock_.elapsed();
    }
    // The stars, their shells and the best score the panel stores are one commit: a kill between
    // them must not keep the stars without their shells.
    app::datasource::local::WriteTransaction clear;
    if (auto lvl = levelOf(play_)) {
        user::saveLevelStar(*lvl, play_.currentStars, play_.isHard);
        user::saveLevelProgress(*lvl, play_.currentStars, play_.isHard);
        if (auto mark = block::alive(manager::state().progress)) mark->removeSelf();
    }
    dropCapture();  // the panel gets a fresh picture of the landing
    links_.openSuccessPanel(makeRecord(play_, links_.captureScreen()));
}

// The first pinch's capture goes with the play unless a challenge's success panel took it over
// (the panel releases what it shows; releasing twice is harmless). Otherwise its picture would
// stay in memory and in the temporary directory for good.
void StageScene::dropCapture() {
    links_.releaseCapture(play_.capture);
    play_.capture = nullptr;
}

void StageScene::hide(eng::Phase phase) {
    app::model::se::aseOff();
    if (phase != eng::Phase::did) return;
    ++playSerial_;
    clock_.stop();
    dropCapture();
    eng::current().native().forgetCapture();
    auto& s = manager::state();
    if (auto hero = block::alive(s.grumbo)) {
        hero->removeSelf();
        s.grumbo.reset();
        removeLayers();
    }
}

void StageScene::destroy() {
    if (!eng::hasCurrent()) return;
    for (auto handle : observers_) eng::current().bus().stopObserving(handle);
    observers_.clear();
    clock_.stop();
}

eng::SceneManager::Factory factory(Links links) {
    return [links = std::move(links)] { return std::make_unique<StageScene>(links); };
}

}  // namespace app::view::stage
