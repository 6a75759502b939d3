/*
 * Builds a full-screen cover from a touch-swallowing layer, an optional background and an animated
 * spinner, and hands the group to the caller. Nothing here keeps a reference to it or takes it
 * down again.
 */
#include "app/component/panel/loading.hpp"

#include "app/common/globals.hpp"
#include "app/common/screen.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"

namespace app::component::panel::loading {

std::shared_ptr<eng::Group> create(bool showBg) {
    auto& g = app::common::globals();
    auto group = eng::newGroup(eng::current().root());
    group->x = g.centerX;
    group->y = g.centerY;
    // Inserted first, so the background and the spinner lie above it. It is positioned at 0, 0
    // because the group itself already sits at the screen centre.
    auto blocker = eng::newRect(*group, 0, 0, app::common::screen::blockerWidth(),
                                app::common::screen::blockerHeight());
    blocker->setFillColor(0, 0, 0);
    blocker->alpha = 0.1;
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const eng::TouchEvent&) { return true; });
    blocker->addTapListener([](const eng::TapEvent&) { return true; });
    if (showBg) {
        auto bg = eng::newImage(*group, "images/tafu/bg.jpg");
        bg->xScale = bg->yScale = 0.5;
    }
    auto sheet = std::make_shared<eng::ImageSheet>();
    sheet->path = "images/tafu/panel/loadingSprite2.png";
    sheet->frameWidth = 228;
    sheet->frameHeight = 216;
    sheet->frameCount = 4;
    eng::SpriteSequence spin;
    spin.name = "loadingPipopan";
    // Start 1 and count 4 cover exactly the four frames declared for the sheet; a sheet with
    // another frame count needs both places changed.
    spin.start = 1;
    spin.count = 4;
    spin.time = 800;
    spin.loopCount = 0;
    auto spinner = eng::newSprite(*group, sheet, {spin});
    spinner->xScale = spinner->yScale = 0.5;
    spinner->play();
    return group;
}

}  // namespace app::component::panel::loading
