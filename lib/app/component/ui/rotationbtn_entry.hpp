#pragma once
// The three modes on the top screen's dial, in the order they stand around it, and the texts the
// dial shows for each: its title and either how to unlock it or the player's best.
#include <string>

#include <nlohmann/json.hpp>

namespace app::component::ui::rotationbtn {

struct Entry {
    int id;
    const char* mode;
    const char* image;
    const char* title;
    int unlock;               ///< open once the player's current level reaches it
    const char* unlockTitle;  ///< shown while locked; empty for the mode that is always open
    const char* scene;        ///< entered when the mode is chosen
};

/// Level mode, challenge, time attack.
extern const Entry LIST[3];

/// Whether the mode is still locked for a player whose next level is currentLevel.
bool isLocked(const Entry& entry, int currentLevel);
/// The dial's second line for the mode, read fresh from the player model: the unlock hint while
/// locked; "ベスト: " and the best time or score ("--" without one); "レベル" and the next level,
/// or "コンプリート！" once every level is cleared.
std::string subText(const Entry& entry);
/// A time in hundredths of a second as minutes:seconds:hundredths, each at least two digits
/// (6543 gives "01:05:43"); fractions are dropped.
std::string timeText(double hundredths);
/// The parameters of the scene a mode enters: none for level mode, the mode for the others.
nlohmann::json sceneParams(const Entry& entry);

}  // namespace app::component::ui::rotationbtn
