/*
 * Runs a won play's closing panel from its result record to the next scene. The constructor reads
 * level, mode and difficulty out of the record, and opening then saves the score, builds the
 * contents and fades them in. Level mode shows stars and a camera button; other modes show a rank
 * and, for a new best, a badge. Retry and next both obtain a departure from the flow, fade the
 * panel out, show an ad and only then complete the scene change. The record is shared state
 * throughout: saving may rewrite its score, and the next scene receives it as its parameters.
 */
#include "app/component/panel/success.hpp"

#include <cmath>
#include <cstdio>

#include "app/view/flow.hpp"
#include "app/common/panels.hpp"
#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "app/component/ad.hpp"
#include "app/component/capture.hpp"
#include "app/component/effect/munu.hpp"
#include "app/component/effect/piston.hpp"
#include "app/component/effect/pulse.hpp"
#include "app/component/effect/swing.hpp"
#include "app/component/panel/share.hpp"
#include "app/model/logger.hpp"
#include "app/model/rank.hpp"
#include "app/model/review.hpp"
#include "app/model/se.hpp"
#include "app/model/tutorial.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/scene.hpp"
#include "eng/timer.hpp"
#include "eng/transition.hpp"

namespace app::component::panel::success {
namespace {

namespace user = app::model::user;
namespace effect = app::component::effect;

// A mode that is neither of these two gets the layout without stars, like time attack, but keeps
// its score as a number.
constexpr const char* TIMEATTACK = "timeattack";
constexpr const char* LEVEL = "level";

// No value means the field is missing or not a number, which stays distinct from level 0. A
// fractional number is truncated, so 3.7 gives 3.
std::optional<int> levelOf(const nlohmann::json& record) {
    auto it = record.find("level");
    if (it == record.end() || !it->is_number()) return std::nullopt;
    return it->get<int>();
}

double numberOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return (it != record.end() && it->is_number()) ? it->get<double>() : 0;
}

// Fields of the wrong type (a null, a text) count as absent rather than aborting the panel.
bool flagOf(const nlohmann::json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

// A record without a text mode counts as level mode, so it gets stars and the camera.
std::string modeOf(const nlohmann::json& record) {
    auto it = record.find("mode");
    return (it != record.end() && it->is_string()) ? it->get<std::string>() : LEVEL;
}

// Text passes through unchanged, which is how time attack's formatted times arrive. Numbers are
// floored just as saveBest floors the stored score, so 1234.9 shows as "1234"; a null or another
// type shows as "0".
std::string shownText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return std::to_string(static_cast<long long>(std::floor(value.get<double>())));
    return "0";
}

std::shared_ptr<eng::Image> image(eng::Group& parent, const std::string& path, double x, double y, double scale) {
    auto img = eng::newImage(parent, path, x, y);
    img->xScale = img->yScale = scale;
    return img;
}

std::shared_ptr<eng::Text> rowText(eng::Group& parent, const std::string& text, double y) {
    eng::TextStyle style;
    style.font = "cinecaption";
    style.size = 18;
    style.color = {0, 0, 0, 1};
    style.width = 160;
    style.align = eng::TextAlign::center;
    return eng::newText(parent, text, 50, y, style);
}

std::shared_ptr<eng::Button> smallButton(eng::Group& parent, const std::string& file, double w, double h, double x,
                                         double y, std::function<void()> onRelease) {
    eng::ButtonOptions opts;
    opts.defaultFile = file;
    opts.width = w;
    opts.height = h;
    opts.onRelease = [onRelease = std::move(onRelease)](const eng::ButtonEvent&) { onRelease(); };
    auto button = eng::newButton(parent, opts, x, y);
    button->xScale = button->yScale = 0.75;
    return button;
}

// Both listeners return true to claim the event, and the hit-test flag is set because the blocker
// this is used on has alpha 0.
void swallowInput(eng::DisplayObject& o) {
    o.isHitTestable = true;
    o.addTouchListener([](const eng::TouchEvent&) { return true; });
    o.addTapListener([](const eng::TapEvent&) { return true; });
}

}  // namespace

// Negative input is raised to 0 and gives "00:00:00". Minutes don't roll over into hours: 360000
// hundredths are 3600 seconds and give "60:00:00".
std::string timeText(double hundredths) {
    const double t = std::max(0.0, hundredths);
    const long long whole = static_cast<long long>(std::floor(t / 100));
    const long long rest = static_cast<long long>(std::floor(std::fmod(t, 100)));
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 60, whole % 60, rest);
    return buf;
}

// The first levels to qualify are 12, 15 and 18; 9 is a multiple of three but too low. A missing
// level gives false.
bool asksForReview(std::optional<int> level) { return level && *level >= 10 && *level % 3 == 0; }

// Anything but an object is replaced by an empty one, since later lookups by key would throw on an
// array or a text. firstPlay_ is fixed here, so marking the tutorial read in onNext doesn't change
// where nextScene leads.
SuccessPanel::SuccessPanel(nlohmann::json record) : record_(std::move(record)) {
    if (!record_.is_object()) record_ = nlohmann::json::object();
    level = levelOf(record_);
    mode = modeOf(record_);
    isHard = flagOf(record_, "isHard");
    firstPlay_ = level == 1 && !app::model::tutorial::isRead("stage1");
}

const char* SuccessPanel::nextScene() const {
    return (mode == LEVEL && !firstPlay_) ? app::view::names::SELECT_STAGE : app::view::names::TOP;
}

void SuccessPanel::saveBest(double score) {
    // Stored times are whole hundredths, the precision shown; the rank compares the exact time
    // ("above 6000" holds for 6000.5), which rounding up keeps for whole-number thresholds.
    const auto stored = static_cast<long long>(std::floor(score));
    // Saving comes before loading, so the best that is read back already takes this play into
    // account. A score of 6000.5 is stored as 6000 but ranked as 6001.
    isHighscore = user::saveHighScore(stored, mode, level, isHard);
    const long long best = user::loadHighScore(mode, level, isHard);
    rank = app::model::rank::getRank(mode, static_cast<long long>(std::ceil(score)));
    elapsedTime = score;
    highscore = best;
    // From here on the record's score is text, and numberOf would return 0 for it; elapsedTime
    // keeps the number. The score row, the share record and the next scene all receive the text.
    if (mode == TIMEATTACK) {
        record_["score"] = timeText(score);
        highscore = timeText(static_cast<double>(best));
    }
}

void SuccessPanel::open() {
    const auto& g = app::common::globals();
    x = g.centerX;
    y = g.centerY - 20;
    auto blocker = eng::newRect(*this, 0, 0, app::common::screen::blockerWidth(),
                                app::common::screen::blockerHeight());
    blocker->setFillColor(0, 0, 0);
    blocker->alpha = 0;
    swallowInput(*blocker);

    // Must run before buildContent, which reads the highscore, rank, isHighscore and possibly
    // rewritten score that it sets.
    saveBest(numberOf(record_, "score"));
    buildContent();

    alpha = 0;
    app::model::se::play("success");
    eng::current().transitions().to(shared_from_this(), {{"alpha", 1}}, {.time = OPEN_FADE_MS});
    y = g.centerY - (mode == LEVEL ? 70 : 20);
    xScale = yScale = 1.2;
    app::model::logger::logPlay("success", mode, level, isHard);
}

void SuccessPanel::buildContent() {
    const bool levelMode = mode == LEVEL;
    image(*this, levelMode ? "images/tafu/panel/body-small.png" : "images/tafu/panel/body-large.png", 0, 0, 0.5);
    if (levelMode) image(*this, "images/tafu/panel/success-label.png", 0, -64, 0.4);
    auto face = image(*this, "images/tafu/face/risu.png", 86, levelMode ? -70 : -120, 0.25);
    if (!levelMode) face->alpha = 0;
    effect::swing::run(face, 2000, 0, 5);

    buildRows(levelMode ? 4 : 0);
    if (levelMode) {
        buildStars();
    } else {
        // Level mode never gets here, so there rankImage_ and badge_ stay null even when the score
        // is a new best. An absent rank simply leaves its picture out.
        if (rank) {
            rankImage_ = image(*this, "images/tafu/panel/rank_" + *rank + ".png", 0, -68, 0.5);
            effect::pulse::run(rankImage_, 0.005, 0.998);
        }
        if (isHighscore) {
            badge_ = image(*this, "images/tafu/panel/bestscore-label.png", 50, 65, 0.5);
            effect::piston::run(badge_, 0, 1, 0, -1);
        }
    }
    buildButtons(levelMode ? 78 : 123);
    buildShareButton();
}

// Only the score row moves with the mode; the best row stays at 30. If the record has no score,
// the lookup by key adds a null one, which is shown as "0".
void SuccessPanel::buildRows(double scoreY) {
    image(*this, "images/tafu/panel/score_label.png", -40, scoreY, 0.5);
    scoreText_ = rowText(*this, shownText(record_["score"]), scoreY);
    image(*this, "images/tafu/panel/bestscore_label.png", -40, 30, 0.5);
    bestText_ = rowText(*this, shownText(highscore), 30);
}

void SuccessPanel::buildStars() {
    for (int i = 1; i <= 3; ++i) {
        auto holder = eng::newGroup(*this);
        holder->x = (i - 2) * 40;
        holder->y = -30;
        auto star = image(*holder, "images/tafu/block/star.png", 0, 0, 0.35);
        star->alpha = 0.3;
        starList.push_back(star);
    }
    // A missing star count lights none, 2.9 lights two and 5 is cut to three, which keeps
    // lightStar's index within starList.
    const int lit = std::clamp(static_cast<int>(numberOf(record_, "star")), 0, 3);
    std::weak_ptr<eng::DisplayObject> self = shared_from_this();
    for (int i = 1; i <= lit; ++i) {
        // The timers hold a bare this, so they are tied to the panel as their owner and end with
        // it. With three stars the last one starts at 1200 ms and is fully grown at 1600 ms.
        eng::current().timers().performWithDelay(
            i * STAR_STEP_MS, [this, i](const eng::TimerEvent&) { lightStar(i); }, 1, self);
    }
}

// Takes a star number from 1 to 3, not a list index. The swing is stopped after the same 400 ms
// the growth takes, while the star doubles from scale 0.35 to 0.7.
void SuccessPanel::lightStar(int index) {
    auto star = starList.at(static_cast<size_t>(index - 1));
    auto swinging = effect::swing::run(star, 100, 0, 5);
    eng::current().timers().performWithDelay(
        STAR_GROW_MS, [swinging](const eng::TimerEvent&) { if (swinging) effect::swing::stop(*swinging); }, 1, star);
    eng::current().transitions().to(star, {{"xScale", 0.7}, {"yScale", 0.7}, {"alpha", 1}},
                                    {.time = STAR_GROW_MS, .easing = eng::easing::outBack});
}

// Copies only the keys that are present: reading a missing key from a const JSON object is
// undefined behaviour. Absent fields then fall to the share picture's own defaults.
nlohmann::json SuccessPanel::shareRecord() const {
    nlohmann::json record = nlohmann::json::object();
    for (const char* key : {"capture", "score", "level", "mode"})
        if (record_.contains(key)) record[key] = record_[key];
    return record;
}

void SuccessPanel::buildShareButton() {
    share_ = eng::newGroup(*this);
    share_->x = 100;
    share_->y = 60;
    share_->alpha = 0;
    auto camera = image(*share_, "images/tafu/panel/btn_camera.png", 0, 120 + app::common::screen::getHeightDiffHalf(), 0.5);
    // Returning here means no share picture is prepared outside level mode and forgetSharePicture_
    // stays empty, which is why leave tests it before calling.
    if (mode != LEVEL) {
        share_->isVisible = false;
        return;
    }
    forgetSharePicture_ = share::prepare(shareRecord(), *this);
    // Returns true even when the share panel may not open, so a refused tap is still consumed.
    camera->addTapListener([this](const eng::TapEvent&) {
        if (leaving_ || !app::common::panels::mayOpen("share")) return true;
        share::create(shareRecord());
        return true;
    });
    eng::current().transitions().to(share_, {{"alpha", 1}}, {.time = 400, .delay = SHARE_BUTTON_DELAY_MS});
}

void SuccessPanel::buildButtons(double rowY) {
    retry_ = smallButton(*this, "images/tafu/btn/btn_tryagain_on2.png", 110, 39, -50, rowY, [this] { onRetry(); });
    const char* nextFile = firstPlay_ ? "images/tafu/btn/btn_ok.png" : "images/tafu/btn/btn_next_2.png";
    next_ = smallButton(*this, nextFile, 110, 40, firstPlay_ ? 0 : 50, rowY, [this] { onNext(); });
    effect::munu::run(next_, 1000, 0, 1.02, 1.02);
    // The first play keeps the retry button but makes it invisible and disabled, so retryButton()
    // is still not null; next sits alone in the centre as OK.
    if (firstPlay_) {
        retry_->alpha = 0;
        retry_->setEnabled(false);
    }
}

// Callers check leaving_ before they come here. Once the fade ends, the panel is removed first,
// then the capture is released and then runs; the local shared pointer is needed because removal
// may drop the last other reference while record_ and the callback are still in use.
void SuccessPanel::leave(std::function<void()> then) {
    leaving_ = true;
    if (forgetSharePicture_) forgetSharePicture_();  // the camera is offered no more
    eng::TransitionOptions fade;
    fade.time = LEAVE_FADE_MS;
    fade.onComplete = [this, then = std::move(then)](eng::DisplayObject&) {
        auto keep = shared_from_this();  // alive until this callback has finished
        removeSelf();
        app::component::capture::releaseIn(record_);
        then();
    };
    eng::current().transitions().to(shared_from_this(), {{"alpha", 0}}, fade);
}

void SuccessPanel::onRetry() {
    if (leaving_) return;
    // Without a departure nothing has changed yet: no sound, no fade, and leaving_ is still false,
    // so a later tap can try again.
    auto departure = app::view::flow::leave();
    if (!departure) return;
    app::model::se::play("tap");
    eng::current().scenes().announce(app::view::names::STAGE, record_);
    leave([this, d = *departure] {
        // Copied because the ad's callback may run after the panel is gone; it must not touch
        // this. The copy is taken after leave has released the capture.
        auto params = record_;
        app::component::ad::show([d, params] {
            app::view::flow::complete(d, app::view::names::STAGE, {"fade", SCENE_FADE_MS, params});
        });
    });
}

void SuccessPanel::onNext() {
    if (leaving_) return;
    auto departure = app::view::flow::leave();
    if (!departure) return;
    app::model::se::play("tap");
    // Uses the level alone, whatever the mode, and runs before the fade begins.
    if (asksForReview(level)) app::model::review::showAlert();
    leave([this, d = *departure] {
        const char* scene = nextScene();
        // Done on every next, not just after the first play.
        app::model::tutorial::markRead("stage1");
        auto params = record_;
        app::component::ad::show([d, scene, params] {
            app::view::flow::complete(d, scene, {"fade", SCENE_FADE_MS, params});
        });
    });
}

// Opening is a separate step from construction because open calls shared_from_this, which works
// only once a shared pointer owns the panel.
std::shared_ptr<SuccessPanel> create(nlohmann::json record) {
    auto panel = std::make_shared<SuccessPanel>(std::move(record));
    eng::current().root().insert(panel);
    panel->open();
    app::common::panels::opened(panel, "success");
    return panel;
}

}  // namespace app::component::panel::success
