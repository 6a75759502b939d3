/*
 * Stacks one picture per character in a single group and shows the current one by alpha alone. A
 * purchase event on the bus switches the faces without rebuilding the button, and the observer
 * ends with the button.
 */
#include "app/component/ui/collectionbtn.hpp"

#include "app/common/panels.hpp"
#include "app/component/effect/swing.hpp"
#include "app/component/panel/collection.hpp"
#include "app/component/ui/observe.hpp"
#include "eng/bus.hpp"
#include "app/events.hpp"
#include "app/model/character.hpp"
#include "app/model/user.hpp"
#include "eng/display.hpp"
#include "eng/input.hpp"

namespace app::component::ui::collectionbtn {

namespace {
void showFace(eng::Group& button, int id) {
    const auto& faces = button.children();
    // Faces are matched to characters by index, so the group may hold nothing but the faces, in
    // the order of LIST. An id not in the list hides them all.
    for (size_t i = 0; i < faces.size(); ++i)
        faces[i]->alpha = app::model::character::LIST[i].id == id ? 1 : 0;
}
}  // namespace

std::shared_ptr<eng::Group> create(eng::Group& group) {
    auto button = std::make_shared<eng::Group>();
    for (const auto& c : app::model::character::LIST) {
        auto face = eng::newImage(*button, c.imgPath);
        face->xScale = face->yScale = 0.3;
    }
    showFace(*button, app::model::user::currentChar());
    // The first face carries the tap even while transparent, whichever face is showing.
    auto first = button->child(0);
    first->isHitTestable = true;
    first->addTapListener([](const eng::TapEvent&) {
        // The tap counts as handled even when the panel may not open.
        if (app::common::panels::mayOpen("collection")) app::component::panel::collection::create();
        return true;
    });
    observeWhileAlive(button, app::events::OBSERVE_PURCHASE, [](eng::DisplayObject& o, const eng::Bus::Args& args) {
        // The event's first argument must be the id of the character to show. The cast holds
        // because the owner passed above is this group.
        showFace(static_cast<eng::Group&>(o), args.at(0).get<int>());
    });
    group.insert(button);
    button->xScale = button->yScale = 0.8;
    app::component::effect::swing::run(button, 2000, 0, 5);
    return button;
}

}  // namespace app::component::ui::collectionbtn
