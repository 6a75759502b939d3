// Hands the stage the first tutorial, shown over level 1 until the player has finished it.
#include "app/component/panel/tutorial.hpp"
#include "app/view/stage_links.hpp"
#include "uncle.hpp"

namespace app::component::panel::tutorial {

void linkStage(app::view::stage::Links& links) {
    links.showTutorial1 = [] {
        app::view::stage::tracePanel("tutorial", {{"id", 1}});
        showById(uncle::Uncle::create(), 1);
    };
}

}  // namespace app::component::panel::tutorial
