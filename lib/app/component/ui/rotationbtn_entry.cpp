#include "app/component/ui/rotationbtn_entry.hpp"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/common/play_mode.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"

namespace app::component::ui::rotationbtn {

namespace user = app::model::user;

const Entry LIST[3] = {
    {3, "level", "images/tafu/btn/btn_level.png", "レベルチャレンジ", 1, "", app::view::names::SELECT_STAGE},
    {2, "challenge", "images/tafu/btn/btn_challenge.png", "無限チャレンジ", 6, "レベル5クリアでアンロック",
     app::view::names::STAGE},
    {1, "timeattack", "images/tafu/btn/btn_timeattack.png", "タイムアタック", 31, "レベル30クリアでアンロック",
     app::view::names::STAGE},
};

bool isLocked(const Entry& entry, int currentLevel) { return currentLevel < entry.unlock; }

std::string timeText(double hundredths) {
    const long long t = static_cast<long long>(std::floor(std::max(0.0, hundredths)));
    const long long seconds = t / 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 60, seconds % 60, t % 100);
    return buf;
}

std::string subText(const Entry& entry) {
    const int c = user::currentLevel();
    if (isLocked(entry, c)) return entry.unlockTitle;
    const std::string_view mode = entry.mode;
    if (isMode(mode, PlayMode::level)) return c > user::LEVEL_MAX ? "コンプリート！" : "レベル" + std::to_string(c);
    const long long best = user::loadHighScore(entry.mode);
    if (best == 0) return "ベスト: --";
    return "ベスト: " + (isMode(mode, PlayMode::timeattack) ? timeText(static_cast<double>(best)) : std::to_string(best));
}

nlohmann::json sceneParams(const Entry& entry) {
    if (isMode(entry.mode, PlayMode::level)) return nlohmann::json::object();
    return {{"mode", entry.mode}};
}

}  // namespace app::component::ui::rotationbtn
