#pragma once
// The panel that ends a won play (a level or time attack that reached the ground, and every
// challenge run): it records the best, shows stars or a rank, and leads to the next play, the level
// select or the top screen; in level mode it also offers sharing.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "eng/display.hpp"
#include "eng/widget.hpp"

namespace app::view::stage {
struct Links;
}

namespace app::component::panel::success {

inline constexpr double STAR_STEP_MS = 400;    ///< star i lights after i * 400 ms
inline constexpr double STAR_GROW_MS = 400;
inline constexpr double OPEN_FADE_MS = 400;
inline constexpr double LEAVE_FADE_MS = 200;  ///< the panel's fade before the next scene
inline constexpr double SCENE_FADE_MS = 200;
inline constexpr double SHARE_BUTTON_DELAY_MS = 400;

/// A time in hundredths of a second as "mm:ss:hh" (each part at least two digits, fractions
/// dropped): 6543 gives "01:05:43".
std::string timeText(double hundredths);
/// True when pressing next after clearing this level asks for a review: 10 and above, every third.
bool asksForReview(std::optional<int> level);

class SuccessPanel : public eng::Group {
public:
    /// Use create(); the constructor leaves the panel empty.
    explicit SuccessPanel(nlohmann::json record);

    // What the panel shows, as the design of the panel names it.
    std::optional<int> level;
    std::string mode;
    bool isHard = false;
    bool isHighscore = false;
    nlohmann::json highscore;         ///< the best after saving; text in time attack
    std::optional<std::string> rank;  ///< none in level mode
    double elapsedTime = 0;           ///< the record's score before any formatting
    std::vector<std::shared_ptr<eng::Image>> starList;

    /// The record the panel hands on to the next scene (score as text in time attack).
    const nlohmann::json& record() const { return record_; }
    /// True for the first clear of level 1 before the tutorial was read: a single OK button.
    bool isFirstPlay() const { return firstPlay_; }
    eng::Button* retryButton() const { return retry_.get(); }
    eng::Button* nextButton() const { return next_.get(); }
    /// The camera button's group (hidden outside level mode).
    eng::Group* shareButton() const { return share_.get(); }
    eng::Text* scoreText() const { return scoreText_.get(); }
    eng::Text* bestText() const { return bestText_.get(); }
    eng::Image* rankImage() const { return rankImage_.get(); }
    eng::Image* newBestBadge() const { return badge_.get(); }

    /// Where next leads: the level select in level mode (but not on the first play), else the top.
    const char* nextScene() const;

private:
    friend std::shared_ptr<SuccessPanel> create(nlohmann::json record);
    void open();
    void saveBest(double score);
    void buildContent();
    void buildStars();
    void buildRows(double rowsY);
    void buildShareButton();
    nlohmann::json shareRecord() const;  ///< what the share panel shows of the record
    void buildButtons(double rowY);
    void lightStar(int index);
    void onRetry();
    void onNext();
    /// Fades the panel out, then removes it, releases the capture and runs then; ignored once
    /// the panel is already leaving.
    void leave(std::function<void()> then);

    nlohmann::json record_;
    bool firstPlay_ = false;
    bool leaving_ = false;
    std::function<void()> forgetSharePicture_;  ///< lets go of the share picture made ahead
    std::shared_ptr<eng::Button> retry_, next_;
    std::shared_ptr<eng::Group> share_;
    std::shared_ptr<eng::Text> scoreText_, bestText_;
    std::shared_ptr<eng::Image> rankImage_, badge_;
};

/// Opens the panel on top of everything over the record of a finished play (`score`, `mode`,
/// `level`, `isHard`, `star`, `capture`): saves the best score, plays "success", fades in over
/// 400 ms, lights the stars one by one and logs "success". The panel removes itself when retry or
/// next has been used, releasing the record's capture.
std::shared_ptr<SuccessPanel> create(nlohmann::json record);

}  // namespace app::component::panel::success

namespace app::component::panel::success {

/// Points a stage's links at this game's pieces: the success panel (its trace line kept), the
/// screen capture and the time attack's progress bar.
void linkStage(app::view::stage::Links& links);

}  // namespace app::component::panel::success
