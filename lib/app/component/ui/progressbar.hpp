#pragma once
// The time attack's bar at the top of the stage: how far the hero has come down the stack, with
// the playing character's face travelling along it.
#include <memory>
#include <string>
#include <vector>

#include "eng/display.hpp"
#include "eng/transition.hpp"

namespace app::component::ui::progressbar {

/// Mask offset of the filled bar when empty; the bar is full at 0.
inline constexpr double EMPTY_MASK_X = -336;
/// The face's x at fraction 0; it travels FACE_TRAVEL to the right by fraction 1.
inline constexpr double FACE_START_X = -84;
inline constexpr double FACE_TRAVEL = 168;
inline constexpr double SMOOTH_MS = 2000;

/// The pictures a bar for that character shows.
std::vector<std::string> pictures(int characterId);

class ProgressBar : public eng::Group {
public:
    /// Builds the back bar, the masked filled bar (empty) and the current character's face.
    ProgressBar();
    /// Shows the fraction at once: mask offset -336 * (1 - f), face at -84 + 168 * f. Fractions
    /// outside 0..1 are clamped, so a late scroll past the stack's end cannot overfill the bar.
    void progress(double fraction);
    /// Moves the mask and the face to the same targets over 2000 ms.
    void progressSmooth(double fraction);

    eng::Image& bar() const { return *bar_; }
    eng::Image& face() const { return *face_; }

private:
    std::shared_ptr<eng::Image> back_, bar_, face_;
    eng::TransitionId barMove_ = 0, faceMove_ = 0;
    void stopMoves();
};

/// Makes a bar, inserts it on top of the parent at its origin and returns it (the caller places it).
std::shared_ptr<ProgressBar> create(eng::Group& parent);

}  // namespace app::component::ui::progressbar
