#pragma once
// The continue offer after a fall: over a frozen world, five seconds to choose a rewarded video
// that makes the witch rescue the hero. Declining, or letting the count run out, lets the fall end
// the play.
#include <memory>
#include <string>

#include "eng/display.hpp"
#include "eng/timer.hpp"

namespace app::component::panel::continue_ {

inline constexpr const char* LABEL_IMAGE = "images/tafu/panel/chance_text.png";
inline constexpr const char* DECLINE_IMAGE = "images/tafu/btn/btn_close.png";
inline constexpr const char* VIDEO_IMAGE = "images/tafu/btn/btn_show_ad_on.png";
inline constexpr int COUNT_FROM = 5;
inline constexpr double DIGIT_MS = 1000;       ///< each digit grows for this long
inline constexpr double DIGIT_SCALE = 3;       ///< to this scale
inline constexpr double CLOSE_FADE_MS = 300;
inline constexpr double VIDEO_VOLUME = 0.01;   ///< master volume while the video plays

struct CreateArgs {
    eng::Group& group;          ///< the stage's block layer
    int level = 0;
    std::string mode;
    eng::TimerId timerId = eng::noTimer;  ///< the hero watch, paused by the caller
};

class ContinuePanel : public eng::Group {
public:
    ContinuePanel(int level, std::string mode, eng::TimerId watch)
        : level_(level), mode_(std::move(mode)), watch_(watch) {}

    /// False at creation; true once the player has chosen the video (the countdown stops).
    bool retry = false;

    /// Closes once (later calls, and calls on a removed panel, do nothing): resumes the hero
    /// watch, fades out over 300 ms, then lets the world run again and removes the panel.
    void hide();
    /// The video button: stops the countdown, turns the master volume down, and asks for the
    /// rewarded video; its callback closes the panel, triggers "complete-video" and restores the
    /// volume. Does nothing once chosen or while closing.
    void chooseVideo();
    bool isClosing() const { return closing_; }
    /// The digit on show (nullptr between digits and after the countdown) and its number.
    eng::Group* digit() const { return digit_.lock().get(); }
    int digitNumber() const { return digitNumber_; }
    /// What create was given: the hero watch, the level and the mode.
    eng::TimerId watch() const { return watch_; }
    int level() const { return level_; }
    const std::string& mode() const { return mode_; }
    /// The decline and video buttons.
    eng::Image* declineButton() const { return decline_.get(); }
    eng::Image* videoButton() const { return video_.get(); }

protected:
    /// A panel removed before its fade ended still lets the world run again.
    void onRemoved() override;

private:
    friend std::shared_ptr<ContinuePanel> create(const CreateArgs& args);
    void build();
    void countdown(int n);
    void digitDone(int n);
    void thawOnce();
    int level_;
    std::string mode_;
    eng::TimerId watch_;
    bool closing_ = false, thawed_ = false;
    std::weak_ptr<eng::Group> digit_;
    int digitNumber_ = 0;
    std::shared_ptr<eng::Image> decline_, video_;
};

/// Builds the panel at the centre of the screen over a dim blocker, inserts it into the group,
/// freezes the world and starts the countdown at 5.
std::shared_ptr<ContinuePanel> create(const CreateArgs& args);

/// Makes the block manager offer continues through this panel (start-up calls it once).
void install();

}  // namespace app::component::panel::continue_
