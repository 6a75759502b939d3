// The stage places its ground, its hero and its bar in the step that first draws them, so none of
// their pictures could be decoded ahead like a screen's that is placed early; asked for when the
// stage is requested, they are decoded and uploaded while the screen before it fades out. So are
// the sound effects, which the screens before it hold only once played, and the blocks' hit
// masks (all kinds: a stage's kinds are drawn as it builds, and a session soon uses them all).
// The stage is the first screen to draw masked composites: the driver is readied for them too.
#include "app/component/block/heroes.hpp"
#include "app/component/block/info.hpp"
#include "app/component/ui/progressbar.hpp"
#include "app/model/se.hpp"
#include "app/model/user.hpp"
#include "app/view/stage.hpp"
#include "eng/assets.hpp"
#include "eng/engine.hpp"

namespace app::view::stage {

std::vector<std::string> picturesShownAtEntry(const nlohmann::json& record) {
    const int hero = app::model::user::currentChar();
    std::vector<std::string> out = {"images/tafu/hill.png", "images/tafu/block/pause_button.png"};
    for (auto& p : app::component::block::heroPictures(hero)) out.push_back(std::move(p));
    if (record.is_object() && record.value("mode", "") == "timeattack")
        for (auto& p : app::component::ui::progressbar::pictures(hero)) out.push_back(std::move(p));
    return out;
}

void decodeAheadOfEntry(const nlohmann::json& record) {
    auto& assets = eng::current().assets();
    for (const auto& path : picturesShownAtEntry(record)) assets.decodeAhead(path);
    for (const auto& name : app::component::block::info::names()) assets.decodeMaskAhead(app::component::block::info::maskPath(name));
    app::model::se::prepareAll();
    eng::current().warmUpDriver();
}

}  // namespace app::view::stage
