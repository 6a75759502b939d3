#include "eng/display.hpp"
#include "eng/object.hpp"

namespace eng {

bool rasteriseTextsAhead(Renderer& r, DisplayObject& object, const Matrix& parentToRoot,
                         std::chrono::steady_clock::time_point deadline) {
    // Transparent objects are walked: a screen fading in is at alpha 0 until its first frame.
    if (!object.isVisible) return true;
    if (object.mask() && !object.mask()->inPicture) return true;
    const Matrix m = parentToRoot * object.localTransform();
    if (auto* text = dynamic_cast<Text*>(&object)) {
        if (text->drawn()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        text->rasteriseAhead(r, m);
        return true;
    }
    if (auto* group = dynamic_cast<Group*>(&object)) {
        const auto children = group->children();  // rasterising never changes the tree; keep them alive regardless
        for (const auto& child : children)
            if (!rasteriseTextsAhead(r, *child, m, deadline)) return false;
    }
    return true;
}

}  // namespace eng
