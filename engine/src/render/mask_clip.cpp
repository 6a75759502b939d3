// A mask that is a window (white in one box, black around it) over an unturned object cuts along
// straight pixel rows and columns: on a GL renderer the object is drawn as it is under the
// renderer's clip, with no composite; its edge is then sharp where a composite's is half a mask
// pixel soft. The time attack's bar fills by sliding such a mask, which otherwise made a composite
// of a new width in every frame of its motion.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "eng/display.hpp"
#include "eng/render.hpp"

namespace eng {

namespace {
// The window's box in pixels, its edges on the nearest pixel boundaries (where a composite's
// coverage crosses one half); false when the mask is turned against the pixel grid.
bool windowInPixels(const MaskWindow& w, const Matrix& p, SDL_Rect& box) {
    const double tolerance = 1e-6 * (std::abs(p.a) + std::abs(p.d));
    if (std::abs(p.b) > tolerance || std::abs(p.c) > tolerance) return false;
    double x0, y0, x1, y1;
    p.apply(w.x0, w.y0, x0, y0);
    p.apply(w.x1, w.y1, x1, y1);
    const int left = static_cast<int>(std::lround(std::min(x0, x1))), right = static_cast<int>(std::lround(std::max(x0, x1)));
    const int top = static_cast<int>(std::lround(std::min(y0, y1))), bottom = static_cast<int>(std::lround(std::max(y0, y1)));
    box = SDL_Rect{left, top, right - left, bottom - top};
    return true;
}
}  // namespace

bool Renderer::clipsByMask(DisplayObject& obj, const Matrix& m, double alpha, SDL_Rect* box) {
    const Mask& mask = *obj.mask();
    // A group fading as a whole would fade its children one by one under a clip.
    if (alpha < 1 && !dynamic_cast<Image*>(&obj)) return false;
    // SDL's software renderer clips a scaled copy by cutting its source to whole texels (a
    // stretched 1 x 1 texture under half a clip draws nothing), so there the composite stays;
    // a GL renderer clips with the scissor, to the pixel.
    if (!composesMasksOnGpu()) return false;
    const MaskWindow& w = mask.window();
    SDL_Rect pixels;
    if (!w.whole || !windowInPixels(w, toPixels_ * m * obj.maskToLocal(), pixels)) return false;
    if (box) *box = pixels;
    return true;
}

bool Renderer::drawMaskAsClip(DisplayObject& obj, const Matrix& m, double alpha) {
    SDL_Rect clip;
    if (!clipsByMask(obj, m, alpha, &clip)) return false;
    drawClipped(clip, [&] { obj.drawContent(*this, m, alpha); });  // a shut window shows nothing
    return true;
}

}  // namespace eng
