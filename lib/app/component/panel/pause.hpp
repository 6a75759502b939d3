#pragma once
// The pause panel over the stage: the world stands still (transitions and physics; timers run on)
// and the player continues, retries the play through the restart scene, or goes home.
#include <memory>

#include <nlohmann/json.hpp>

#include "eng/display.hpp"

namespace app::view::stage {
struct Links;
}

namespace app::component::panel::pause {

inline constexpr const char* CONTINUE_IMAGE = "images/tafu/btn/btn_continue_on.png";
inline constexpr const char* RETRY_IMAGE = "images/tafu/btn/btn_retry.png";
inline constexpr const char* HOME_IMAGE = "images/tafu/btn/btn_home.png";
inline constexpr double CLOSE_FADE_MS = 200;
inline constexpr double RETRY_SCENE_FADE_MS = 400;
inline constexpr double HOME_SCENE_FADE_MS = 800;

class PausePanel : public eng::Group {
public:
    explicit PausePanel(nlohmann::json stageParams) : stageParams_(std::move(stageParams)) {}

    /// Closes the panel once (later calls do nothing): with cancelWatch the hero watch is
    /// cancelled first; the panel fades out over 200 ms, then the world runs again and the panel
    /// is removed.
    void hide(bool cancelWatch = false);
    /// True from the first hide on.
    bool isClosing() const { return closing_; }
    /// The record of the play, as given to create.
    const nlohmann::json& stageParams() const { return stageParams_; }
    /// The three buttons, top to bottom (continue, retry, home).
    eng::Image* continueButton() const { return continue_.get(); }
    eng::Image* retryButton() const { return retry_.get(); }
    eng::Image* homeButton() const { return home_.get(); }

    /// Closes with the watch cancelled, then enters the restart scene (400 ms fade) with the
    /// record unchanged.
    void retry();
    /// Closes with the watch cancelled, then enters the level select (mode "level") or the top
    /// screen (800 ms fade) with parameters that hold only the play's level.
    void home();

protected:
    /// A panel removed before its fade ended (its scene went away) still lets the world run again.
    void onRemoved() override;

private:
    friend std::shared_ptr<PausePanel> create(eng::Group& group, const nlohmann::json& stageParams);
    void build();
    void thawOnce();
    nlohmann::json stageParams_;
    bool closing_ = false, thawed_ = false;
    std::shared_ptr<eng::Image> continue_, retry_, home_;
};

/// Builds the panel at the centre of the screen over a dim blocker, inserts it into the group
/// (the stage's view) and freezes the world.
std::shared_ptr<PausePanel> create(eng::Group& group, const nlohmann::json& stageParams);

/// Makes the pause button of a stage built with `links` open this panel.
void linkStage(app::view::stage::Links& links);

}  // namespace app::component::panel::pause
