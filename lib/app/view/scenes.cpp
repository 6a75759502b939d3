/*
 * Ties scene names to the factories that build them and hooks two steps into scene changes. The
 * stage's factory is made from the links passed in, while the others are plain functions.
 */
#include "app/view/scenes.hpp"

#include "app/common/panels.hpp"
#include "app/view/names.hpp"
#include "app/view/placeholder.hpp"
#include "app/view/restart.hpp"
#include "app/view/result.hpp"
#include "app/view/selectstage.hpp"
#include "app/view/stage.hpp"
#include "app/view/stage_links.hpp"
#include "app/view/top.hpp"
#include "eng/scene.hpp"

namespace app::view {

void registerScenes(eng::SceneManager& scenes, const stage::Links& stageLinks) {
    scenes.registerScene(names::TOP, top::create);
    scenes.registerScene(names::SELECT_STAGE, selectstage::create);
    scenes.registerScene(names::STAGE, stage::factory(stageLinks));
    // Runs for a requested scene of any name, so the stage has to be picked out before its
    // decoding starts early.
    scenes.onRequest([](const std::string& name, const nlohmann::json& params) {
        if (name == names::STAGE) stage::decodeAheadOfEntry(params);
    });
    scenes.registerScene(names::RESULT, result::create);
    scenes.registerScene(names::RESTART, restart::create);
    // Leaving a screen closes every panel of it.
    scenes.onChangeBegin(app::common::panels::closeAll);
}

}  // namespace app::view
