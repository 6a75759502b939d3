#pragma once
// The stage's interface layer: score or clock, stars, pause button, progress bar, white cover.
// Rebuilt for every play; everything on it is placed for the current screen margin.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/view/stage_links.hpp"
#include "eng/display.hpp"

namespace app::view::stage {

struct Hud {
    std::shared_ptr<eng::Group> layer;
    std::shared_ptr<eng::Text> score;   ///< every mode but "timeattack"
    std::shared_ptr<eng::Text> clock;   ///< "timeattack" only
    /// A pale copy one unit below and right of the score or clock, so the dark digits read over dark blocks.
    std::shared_ptr<eng::Text> shadow;
    std::shared_ptr<eng::Image> pauseButton;
    std::array<std::shared_ptr<eng::Image>, 3> stars;  ///< "level" only
    ProgressBarHandle progressBar;                      ///< "timeattack" only
    std::shared_ptr<eng::Rect> white;

    /// Writes the score (and its shadow).
    void setScore(const std::string& text);
    /// Lights stars 1..n that are not lit yet: alpha 1 at once, scale to 0.6 over 200 ms.
    void lightStars(int n);
    /// Shows the pause button (alpha 1) or hides it (alpha 0).
    void showPauseButton(bool shown);
    /// "+10秒" rising by 10 and fading out over 1000 ms, then removed.
    void showPenalty();
};

/// Builds the layer on top of `view` for the mode; a time attack's progress bar comes from
/// `createProgressBar`; `onPause` runs on a tap on the pause button.
Hud buildHud(eng::Group& view, const std::string& mode,
             const std::function<ProgressBarHandle(eng::Group&)>& createProgressBar, std::function<void()> onPause);

}  // namespace app::view::stage
