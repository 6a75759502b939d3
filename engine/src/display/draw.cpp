#include "eng/object.hpp"
#include "eng/render.hpp"

namespace eng {

void DisplayObject::draw(Renderer& r, const Matrix& parentToRoot, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    Matrix m = parentToRoot * localTransform();
    double a = parentAlpha * alpha;
    if (mask_ && mask_->inPicture) {
        // Its picture stands in for a composite, which would have been sampled smoothly.
        r.setSmoothPictures(true);
        drawContent(r, m, a);
        r.setSmoothPictures(false);
    } else if (mask_) {
        r.drawMasked(*this, m, a);
    } else {
        drawContent(r, m, a);
    }
}

}  // namespace eng
