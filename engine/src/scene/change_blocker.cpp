#include "scene/change_blocker.hpp"

namespace eng {

namespace {
class ChangeBlocker final : public DisplayObject {
public:
    // Draws nothing; answers every point while it is in the tree.
    bool hitTest(double, double) const override { return isVisible; }
};
}  // namespace

ObjectPtr makeChangeBlocker() {
    auto blocker = std::make_shared<ChangeBlocker>();
    blocker->name = "scene change blocker";
    blocker->isHitTestable = true;
    blocker->addTouchListener([](const TouchEvent&) { return true; });
    blocker->addTapListener([](const TapEvent&) { return true; });
    return blocker;
}

}  // namespace eng
