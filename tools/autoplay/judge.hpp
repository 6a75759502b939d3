#pragma once
// How good a moment of a play looks to the bot, a second after a move. Every mode wants the hero
// kept on the stack; the level mode and the challenge then want cells (stars, score) before depth,
// the time attack wants depth before anything.
#include <string>

namespace autoplay {

/// The play as it stood when the move was chosen.
struct Before {
    int knocked = 0;      ///< cells knocked away so far
    int reachable = 0;    ///< cells of the blocks a touch could reach
    double depth = 0;     ///< the hero's depth
    int rescues = 0;      ///< rescues so far (time attack)
};

/// The play a moment later.
struct After {
    bool heroGone = false;
    bool failed = false;        ///< the play was lost, or a continue had to be offered
    bool landed = false;        ///< the play was won
    int knocked = 0;
    int reachable = 0;          ///< cells still reachable among the blocks counted before
    double depth = 0;
    double heroX = 160;
    double heroVx = 0;          ///< units a second, from the last frames
    double groundGap = 1e9;     ///< how far below the torso the ground's centre lies
    int rescues = 0;
    bool switched = false;      ///< the move knocked a switch: a stone is on its way down
};

/// Larger is better; only differences between moves from the same moment matter.
double judge(const std::string& mode, const Before& before, const After& after);

/// One set is 144 units: the depth a row of cells is worth.
inline constexpr double rowHeight = 36;

}  // namespace autoplay
