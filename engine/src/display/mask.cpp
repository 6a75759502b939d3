/*
 * Holds grey mask pixels and tells how much shows at a point, from one pixel or blended from four.
 * It also recognises masks that are one solid white rectangle, and hashes a mask's placement so a
 * change can be noticed.
 */
#include <algorithm>
#include <cmath>

#include "display/signature.hpp"
#include "eng/display.hpp"

namespace eng {

Mask::Mask(std::shared_ptr<const MaskPixels> pixels) : pixels_(std::move(pixels)) {
    // The other methods dereference pixels_ unchecked, so null becomes an empty mask.
    if (!pixels_) pixels_ = std::make_shared<MaskPixels>();
}

std::shared_ptr<Mask> Mask::fromPixels(int width, int height, std::vector<std::uint8_t> grey) {
    auto px = std::make_shared<MaskPixels>();
    px->width = width;
    px->height = height;
    px->grey = std::move(grey);
    // Pads short input with 0 and cuts long input, so every row has its full width.
    px->grey.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return std::make_shared<Mask>(std::move(px));
}

std::uint8_t Mask::valueAt(double px, double py) const {
    // Tested before the cast, which would truncate -0.5 to pixel 0.
    if (!(px >= 0 && py >= 0)) return 0;  // also rejects NaN
    auto ix = static_cast<long>(px), iy = static_cast<long>(py);
    if (ix >= pixels_->width || iy >= pixels_->height) return 0;
    return pixels_->grey[static_cast<size_t>(iy * pixels_->width + ix)];
}

// Pixel centres lie at .5. At px 1.0, fx is 0.5, so pixels 0 and 1 count half each; outside pixels
// count as 0.
double Mask::coverageAt(double px, double py) const {
    double fx = px - 0.5, fy = py - 0.5;
    double x0 = std::floor(fx), y0 = std::floor(fy);
    double tx = fx - x0, ty = fy - y0;
    auto v = [this](double x, double y) { return valueAt(x + 0.5, y + 0.5) / 255.0; };
    double top = v(x0, y0) * (1 - tx) + v(x0 + 1, y0) * tx;
    double bottom = v(x0, y0 + 1) * (1 - tx) + v(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
}

const MaskWindow& Mask::window() const {
    if (window_) return *window_;
    const MaskPixels& px = *pixels_;
    // Starts inside out, so the first white pixel sets all four edges.
    MaskWindow w{false, px.width, px.height, 0, 0};
    long long white = 0;
    for (int y = 0; y < px.height; ++y) {
        const std::uint8_t* row = px.grey.data() + static_cast<size_t>(y) * px.width;
        for (int x = 0; x < px.width; ++x) {
            if (row[x] == 0) continue;
            if (row[x] != 255) return *(window_ = MaskWindow{});  // a soft edge needs a real composite
            ++white;
            w.x0 = std::min(w.x0, x), w.x1 = std::max(w.x1, x + 1);
            w.y0 = std::min(w.y0, y), w.y1 = std::max(w.y1, y + 1);
        }
    }
    // A 4 by 3 box is solid only with 12 white pixels; 11 means a hole.
    w.whole = white > 0 && white == static_cast<long long>(w.x1 - w.x0) * (w.y1 - w.y0);
    return *(window_ = w.whole ? w : MaskWindow{});
}

std::size_t Mask::placementSignature() const {
    return Signature{}.add(maskX).add(maskY).add(maskScaleX).add(maskScaleY).add(maskRotation).add(pixels_.get()).value();
}

}  // namespace eng
