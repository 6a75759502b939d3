#include "game_config.hpp"

#include "app/component/sharesheet.hpp"
#include "eng/engine.hpp"

namespace game {
namespace {

constexpr const char* notoRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* notoBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr const char* maruberi = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
constexpr const char* droid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Candidates per name, best first. The phone font names the game asks for map to the nearest
// look we have: Hiragino Kaku (gothic) to Noto Sans CJK, Hiragino Maru (rounded) to Maruberi.
eng::FontTable fontTable() {
    return {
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
}

}  // namespace

void configureEngine(eng::EngineConfig& config) {
    config.title = "みぽみぽたふたふ";
    config.iconPath = "images/icon.png";
    config.shareFileName = app::component::sharesheet::PICTURE_NAME;
    config.fonts = fontTable();
}

}  // namespace game
