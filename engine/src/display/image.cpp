/*
 * Shows a picture file at a size that can be changed, and loads mask files. An Image looks its
 * file up once, on construction, and draws nothing if that failed.
 */
#include <SDL.h>

#include "display/signature.hpp"
#include "eng/assets.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/render.hpp"

namespace eng {

Image::Image(std::string path) : path_(std::move(path)) {
    load();
    int w = 0, h = 0;
    // Without a readable file the size keeps its initial value.
    if (loaded_ && current().assets().imageSize(path_, w, h)) width_ = w, height_ = h;
}

Image::Image(std::string path, double width, double height) : path_(std::move(path)), width_(width), height_(height) {
    load();
}

void Image::load() {
    int w = 0, h = 0;
    // hasCurrent() is tested first, so an Image can be built while no engine exists.
    loaded_ = hasCurrent() && current().assets().imageSize(path_, w, h);
    if (loaded_) current().assets().decodeAhead(path_);
}

void Image::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

void Image::drawContent(Renderer& r, const Matrix& m, double alpha) {
    if (loaded_) r.drawImage(path_, nullptr, width_, height_, m, alpha);
}

std::size_t Image::contentSignature() const { return Signature{}.add(path_).add(width_).add(height_).value(); }

std::shared_ptr<Mask> loadMask(const std::string& path) {
    auto px = current().assets().maskPixels(path, false);
    return px ? std::make_shared<Mask>(px) : nullptr;
}

// Differs from loadMask only in the flag passed on.
std::shared_ptr<Mask> loadMaskIfPresent(const std::string& path) {
    auto px = current().assets().maskPixels(path, true);
    return px ? std::make_shared<Mask>(px) : nullptr;
}

}  // namespace eng
