/*
 * Draws a rectangle's fill and then an outline centred on its edges, and adds its size to the
 * properties reachable by name.
 */
#include "display/signature.hpp"
#include "eng/display.hpp"
#include "eng/render.hpp"

namespace eng {

double* Rect::property(std::string_view key) {
    if (key == "width") return &w_;
    if (key == "height") return &h_;
    return DisplayObject::property(key);
}

void Rect::drawContent(Renderer& r, const Matrix& m, double alpha) {
    if (fill.a > 0) r.fillRect(0, 0, w_, h_, m, fill, alpha);
    if (strokeWidth <= 0 || stroke.a <= 0) return;
    double s = strokeWidth, hs = s / 2;
    // For 100x50 and stroke 4, the top and bottom bars span x -2 to 102 and the sides y 2 to 48,
    // so a translucent corner isn't painted twice.
    r.fillRect(-hs, -hs, w_ + s, s, m, stroke, alpha);
    r.fillRect(-hs, h_ - hs, w_ + s, s, m, stroke, alpha);
    r.fillRect(-hs, hs, s, h_ - s, m, stroke, alpha);
    r.fillRect(w_ - hs, hs, s, h_ - s, m, stroke, alpha);
}

std::size_t Rect::contentSignature() const {
    Signature sig;
    sig.add(w_).add(h_).add(fill.r).add(fill.g).add(fill.b).add(fill.a);
    sig.add(strokeWidth).add(stroke.r).add(stroke.g).add(stroke.b).add(stroke.a);
    return sig.value();
}

}  // namespace eng
