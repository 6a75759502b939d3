/*
 * Gives access to the shared Globals record, which the game object holds, and maintains its panel
 * stack.
 */
#include "app/common/globals.hpp"
#include "game.hpp"

#include <algorithm>

namespace app::common {

Globals& globals() { return game::part<Globals>(); }

void resetGlobals() {
    if (game::running()) globals() = Globals{};
}

void pushPanel(StackedPanel panel) { globals().panelStack.push_back(std::move(panel)); }

void removePanel(const eng::DisplayObject* object) {
    auto& stack = globals().panelStack;
    stack.erase(std::remove_if(stack.begin(), stack.end(),
                               [object](const StackedPanel& p) {
                                   auto o = p.object.lock();
                                   // Entries whose object is already gone are dropped too, so a
                                   // call with null just clears out dead ones.
                                   return !o || o.get() == object;
                               }),
                stack.end());
}

}  // namespace app::common
