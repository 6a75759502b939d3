// The font table: the game's font names to installed Japanese fonts.
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "eng/assets.hpp"
#include "eng/log.hpp"

namespace eng {

namespace {
constexpr const char* notoRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* notoBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* maruberi = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
constexpr const char* droid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Candidates per name, best first. The phone font names the game asks for map to the nearest
// look we have: Hiragino Kaku (gothic) to Noto Sans CJK, Hiragino Maru (rounded) to Maruberi.
const std::map<std::string, std::vector<const char*>, std::less<>>& table() {
    static const std::map<std::string, std::vector<const char*>, std::less<>> t = {
        {"default", {notoRegular, maruberi, droid}},
        {"bold", {notoBold, notoRegular, droid}},
        {"rounded", {maruberi, notoRegular, droid}},
        {"HiraKakuProN-W3", {notoRegular, droid}},
        {"HiraKakuProN-W6", {notoBold, notoRegular, droid}},
        {"HiraMaruProN-W4", {maruberi, notoRegular, droid}},
        {"HiraMaruPro-W4", {maruberi, notoRegular, droid}},
        {"native.systemFont", {notoRegular, droid}},
        // The score and clock face of the stage: a rounded, friendly display face.
        {"cinecaption", {maruberi, notoBold, droid}},
        {"native.systemFontBold", {notoBold, notoRegular, droid}},
    };
    return t;
}

bool installed(const char* file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}
}  // namespace

std::filesystem::path Assets::fontFile(const std::string& name) {
    auto known = fontFiles_.find(name);
    if (known != fontFiles_.end()) return known->second;

    auto it = table().find(name);
    const auto& candidates = it != table().end() ? it->second : table().at("default");
    std::filesystem::path chosen;
    for (const char* f : candidates)
        if (installed(f)) {
            chosen = f;
            break;
        }
    if (chosen.empty()) {
        for (const char* f : {notoRegular, notoBold, maruberi, droid})
            if (installed(f)) {
                chosen = f;
                break;
            }
    }
    if (it == table().end())
        logLine("assets", "unknown font \"" + name + "\", using " + (chosen.empty() ? "nothing" : chosen.string()));
    else if (chosen.empty())
        logLine("assets", "no Japanese font installed for \"" + name + "\"; texts will not show");
    else if (chosen != candidates.front())
        logLine("assets", std::string("font ") + candidates.front() + " missing for \"" + name + "\", using " + chosen.string());
    fontFiles_[name] = chosen;
    return chosen;
}

}  // namespace eng
