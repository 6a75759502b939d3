#include "app/common/maskgenerator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "eng/assets.hpp"
#include "eng/engine.hpp"
#include "eng/log.hpp"
#include "eng/native.hpp"

namespace app::common::maskgenerator {

namespace {
constexpr int discPixels = 128;

// A group that measures as its canvas, whatever its shapes overhang: the saved picture then
// always spans exactly the visible screen, centred where the veil is centred.
class Canvas : public eng::Group {
public:
    Canvas(double w, double h) : w_(w), h_(h) {}
    eng::Bounds boundsThrough(const eng::Matrix& m, bool& any) const override {
        any = true;
        eng::Bounds b{1e300, 1e300, -1e300, -1e300};
        for (auto [cx, cy] : {std::pair{-w_ / 2, -h_ / 2}, {w_ / 2, -h_ / 2}, {-w_ / 2, h_ / 2}, {w_ / 2, h_ / 2}}) {
            double px, py;
            m.apply(cx, cy, px, py);
            b.xMin = std::min(b.xMin, px), b.xMax = std::max(b.xMax, px);
            b.yMin = std::min(b.yMin, py), b.yMax = std::max(b.yMax, py);
        }
        return b;
    }

private:
    double w_, h_;
};

std::shared_ptr<eng::Mask> disc() {
    std::vector<std::uint8_t> grey(discPixels * discPixels);
    const double r = discPixels / 2.0;
    for (int j = 0; j < discPixels; ++j)
        for (int i = 0; i < discPixels; ++i)
            grey[static_cast<size_t>(j * discPixels + i)] = std::hypot(i + 0.5 - r, j + 0.5 - r) <= r ? 255 : 0;
    return eng::Mask::fromPixels(discPixels, discPixels, std::move(grey));
}

void drawHole(eng::Group& canvas, const Hole& hole) {
    const bool circle = hole.type == "circle";
    const double side = circle ? discPixels : 50;
    auto shape = eng::newRect(canvas, hole.x - eng::Screen::contentWidth / 2, hole.y - eng::Screen::contentHeight / 2,
                              side, side);
    shape->setFillColor(0, 0, 0);
    shape->xScale = hole.width / side;
    shape->yScale = hole.height / side;
    shape->rotation = hole.rotation;
    if (circle) shape->setMask(disc());
}

std::string number(double v) {
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

std::string fileName(const std::vector<Hole>& holes) {
    if (holes.empty()) return "tempmask.jpg";
    return number(holes.back().x) + "-" + number(holes.back().y) + "-tempmask.jpg";
}

std::shared_ptr<eng::Mask> generate(const std::vector<Hole>& holes) {
    auto& engine = eng::current();
    const double w = std::round(engine.screen().visibleWidth());
    const double h = std::round(engine.screen().visibleHeight());
    auto canvas = std::make_shared<Canvas>(w, h);
    canvas->x = eng::Screen::contentWidth / 2;
    canvas->y = eng::Screen::contentHeight / 2;
    engine.root().insert(canvas);
    auto white = eng::newRect(*canvas, 0, 0, w, h);
    white->setFillColor(1, 1, 1);
    for (const auto& hole : holes) drawHole(*canvas, hole);

    const auto path = engine.config().dataDir / "tmp" / fileName(holes);
    const bool saved = engine.native().saveGroup(*canvas, path);
    canvas->removeSelf();
    if (!saved) {
        eng::logLine("maskgenerator", "could not draw the mask " + path.string());
        return nullptr;
    }
    engine.assets().forget(path.string());  // the same name may hold other holes from before
    return eng::loadMask(path.string());
}

}  // namespace app::common::maskgenerator
