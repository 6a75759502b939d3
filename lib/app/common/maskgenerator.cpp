#include "app/common/maskgenerator.hpp"

#include <algorithm>
#include <cmath>

#include "eng/engine.hpp"
#include "eng/log.hpp"

namespace app::common::maskgenerator {

namespace {

// The device-pixel grid of the mask, laid over the visible screen centred on the content area.
struct Grid {
    int width = 0, height = 0;
    double left = 0, top = 0;  // content units at pixel (0, 0)'s corner
    double scale = 1;          // pixels per content unit
};

// Blackens every pixel whose centre lies in the hole. The shape is tested in the hole's own
// frame (centred, unturned), and only pixels within reach of its centre are visited.
void cut(std::vector<std::uint8_t>& grey, const Grid& g, const Hole& hole) {
    const double a = std::abs(hole.width) / 2, b = std::abs(hole.height) / 2;
    if (a <= 0 || b <= 0) return;
    const bool circle = hole.type == "circle";
    const eng::Matrix toHole = eng::Matrix::rotateDegrees(-hole.rotation) * eng::Matrix::translate(-hole.x, -hole.y);
    const double reach = std::hypot(a, b);
    const auto first = [&](double v, double origin) { return static_cast<int>(std::floor((v - reach - origin) * g.scale)); };
    const auto last = [&](double v, double origin) { return static_cast<int>(std::ceil((v + reach - origin) * g.scale)); };
    const int i0 = std::max(0, first(hole.x, g.left)), i1 = std::min(g.width - 1, last(hole.x, g.left));
    const int j0 = std::max(0, first(hole.y, g.top)), j1 = std::min(g.height - 1, last(hole.y, g.top));
    for (int j = j0; j <= j1; ++j) {
        const double y = g.top + (j + 0.5) / g.scale;
        for (int i = i0; i <= i1; ++i) {
            double u, v;
            toHole.apply(g.left + (i + 0.5) / g.scale, y, u, v);
            const bool inside = circle ? (u / a) * (u / a) + (v / b) * (v / b) <= 1 : std::abs(u) <= a && std::abs(v) <= b;
            if (inside) grey[static_cast<size_t>(j) * g.width + i] = 0;
        }
    }
}

}  // namespace

std::shared_ptr<eng::Mask> generate(const std::vector<Hole>& holes) {
    auto& engine = eng::current();
    const double w = std::round(engine.screen().visibleWidth());
    const double h = std::round(engine.screen().visibleHeight());
    Grid g;
    g.scale = engine.screen().scale > 0 ? engine.screen().scale : 1;
    g.width = static_cast<int>(std::lround(w * g.scale));
    g.height = static_cast<int>(std::lround(h * g.scale));
    g.left = eng::Screen::contentWidth / 2 - w / 2;
    g.top = eng::Screen::contentHeight / 2 - h / 2;
    constexpr int maxSidePixels = 8192;
    if (g.width <= 0 || g.height <= 0 || g.width > maxSidePixels || g.height > maxSidePixels) {
        eng::logLine("maskgenerator", "no mask for a screen of " + std::to_string(g.width) + " x " +
                                          std::to_string(g.height) + " pixels");
        return nullptr;
    }
    std::vector<std::uint8_t> grey(static_cast<size_t>(g.width) * g.height, 255);
    for (const auto& hole : holes) cut(grey, g, hole);
    return eng::Mask::fromPixels(g.width, g.height, std::move(grey));
}

}  // namespace app::common::maskgenerator
