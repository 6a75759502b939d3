#pragma once
// The stage: where a play happens, in all three modes. It sets up the stack through the block
// manager, shows the score or clock, the stars and the pause button, turns the play's bus events
// into score, stars, new sets and the end of the play, and hands the outcome to the success panel
// or the result scene as a stage parameters record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/component/block/level.hpp"
#include "app/view/stage_clock.hpp"
#include "app/view/stage_hud.hpp"
#include "app/view/stage_links.hpp"
#include "eng/bus.hpp"
#include "eng/scene.hpp"

namespace app::view::stage {

/// Height of one set of the stack; another set is added after each further SET_HEIGHT scrolled.
inline constexpr double SET_HEIGHT = 144;
/// Seconds a rescue costs in the time attack.
inline constexpr double RESCUE_PENALTY_MS = 10000;
/// The white cover's fade before the result scene.
inline constexpr double WHITE_FADE_MS = 1000;
/// The side of the square a play's captures take (the content's width).
inline constexpr double CAPTURE_SIZE = 320;

/// One play's state, from the scene's entry to its end.
struct Play {
    std::string mode = "level";
    std::optional<int> level = 1;  ///< mode "level" only
    bool isHard = false;
    nlohmann::json startRecord = nlohmann::json::object();  ///< the record the play was entered with
    component::block::level::LevelData data;
    double score = 0;       ///< points; in "timeattack" the elapsed hundredths once the play ends
    int knockedCells = 0;
    int currentStars = 0;
    int storedStars = 0;  ///< mode "level": the level's best before this play, read at its start
    double totalHeight = 0;  ///< setCount x 144
    double percent = 0;      ///< share of the stack scrolled past, capped at 1
    bool started = false;    ///< the first "get-score" has come
    bool ended = false;      ///< the first "success" or "failure" has come
    nlohmann::json capture = nullptr;  ///< the first "pinch"'s capture
    int setLimit = 3;
    int currentSet = 4;
    double scrolled = 0;
    int addedCount = 0;
};

/// The stage parameters record: mode, level (mode "level" only), isHard, score, percent, star,
/// capture.
nlohmann::json makeRecord(const Play& play, const nlohmann::json& capture);

class StageScene : public eng::Scene {
public:
    /// A stage that opens its panels, capture and progress bar through `links`.
    explicit StageScene(Links links) : links_(std::move(links)) {}

    /// The background (a tap on it drops the hero and triggers "tap-screen") and the bus observers.
    void create(eng::Group& view, const nlohmann::json& params) override;
    /// will: a fresh play from the record (mode, level, isHard; without a mode the last play's
    /// mode and level), its display, and the "play" log.
    void show(eng::Phase phase, const nlohmann::json& params) override;
    /// Stops the sweat loop; did: removes the hero and the stack layer.
    void hide(eng::Phase phase) override;
    /// Stops observing the bus and the clock.
    void destroy() override;

    /// Opens the pause panel as the pause button would, when a play is running (not ended, not
    /// already paused, no tutorial over it, no video on its way); the app going away calls it.
    void pauseIfRunning();

    /// The running (or last) play.
    const Play& play() const { return play_; }
    /// The interface layer of the play.
    const Hud& hud() const { return hud_; }
    /// The time attack's clock (idle in the other modes).
    const Clock& clock() const { return clock_; }
    /// The layer of the stack, the hill, the hero and the witch; nullptr between plays.
    eng::Group* stackLayer() const { return stack_.get(); }
    /// The layer behind it that knocked blocks move into; nullptr between plays.
    eng::Group* backLayer() const { return back_.get(); }

private:
    void observeBus();
    void setUpPlay();
    void startHero();
    void buildDisplay();
    void removeLayers();
    void onGetScore(const eng::Bus::Args& args);
    void onUp(const eng::Bus::Args& args);
    void onAddSet();
    void onPinch();
    void onRescued();
    void onFailure();
    void onSuccess();
    void updateStars();
    void openPause();
    void dropCapture();

    Links links_;
    Play play_;
    Hud hud_;
    Clock clock_;
    std::shared_ptr<eng::Group> back_, stack_;
    std::vector<eng::Bus::Handle> observers_;
    unsigned playSerial_ = 0;  ///< delayed work of one play checks it so it cannot touch the next
};

/// The scene's factory, for the scene manager: each stage it makes is built with `links`.
eng::SceneManager::Factory factory(Links links);

/// The pictures a stage entered with `record` shows from its first frame and places in the same
/// step that first draws them.
std::vector<std::string> picturesShownAtEntry(const nlohmann::json& record);
/// Has them decoded ahead (a window decodes on workers) while the screen before fades out.
void decodeAheadOfEntry(const nlohmann::json& record);

}  // namespace app::view::stage
