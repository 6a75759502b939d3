#pragma once
// The screen after a failed level or time attack: the fallen hero's picture with try again and
// return. The stage fades to white before entering it; this scene fades the white away.
#include <memory>

#include "eng/display.hpp"
#include "eng/scene.hpp"
#include "eng/widget.hpp"

namespace app::view::result {

inline constexpr const char* BACKGROUND = "images/tafu/shimau_bg.png";
inline constexpr double WHITE_FADE_MS = 600;
inline constexpr double LEAVE_FADE_MS = 200;
inline constexpr double BUTTON_Y = 400;
inline constexpr double RETRY_X = 80, RETURN_X = 240;

class ResultScene : public eng::Scene {
public:
    /// The full-screen picture, once.
    void create(eng::Group& view, const nlohmann::json& params) override;
    /// will: takes score, mode, level, isHard and percent from parameters that carry a mode, and
    /// rebuilds the buttons and the white cover; did: fades the cover away over 600 ms.
    void show(eng::Phase phase, const nlohmann::json& params) override;

    // The outcome being shown (null when never given) and the pieces of this entry.
    const nlohmann::json& score() const { return score_; }
    const nlohmann::json& mode() const { return mode_; }
    const nlohmann::json& level() const { return level_; }
    const nlohmann::json& isHard() const { return isHard_; }
    const nlohmann::json& percent() const { return percent_; }
    eng::Group* uiLayer() const { return uiLayer_.get(); }
    eng::Button* retryBtn() const { return retryBtn_.get(); }
    eng::Button* homeBtn() const { return homeBtn_.get(); }
    eng::Rect* white() const { return white_.get(); }

    /// What try again enters the stage with: mode, level and isHard of the outcome.
    nlohmann::json retryParams() const;
    /// Where return leads: the level select in mode "level", else the top screen.
    const char* returnScene() const;

private:
    void buildButtons();
    void onRetry();
    void onReturn();

    nlohmann::json score_, mode_, level_, isHard_, percent_;
    std::shared_ptr<eng::Group> uiLayer_;
    std::shared_ptr<eng::Button> retryBtn_, homeBtn_;
    std::shared_ptr<eng::Rect> white_;
};

std::unique_ptr<eng::Scene> create();

}  // namespace app::view::result
