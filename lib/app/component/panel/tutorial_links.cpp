// Hands the stage the first tutorial, shown over level 1 until the player has finished it.
#include "app/component/panel/tutorial.hpp"
#include "app/view/stage_links.hpp"
#include "uncle.hpp"

namespace app::component::panel::tutorial {

void install() {
    auto& links = app::view::stage::links();
    links.showTutorial1 = [trace = app::view::stage::defaultLinks().showTutorial1] {
        trace();
        showById(uncle::Uncle::create(), 1);
    };
}

}  // namespace app::component::panel::tutorial
