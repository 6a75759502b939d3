#include "app/common/screen.hpp"

#include <algorithm>
#include <optional>

#include "eng/engine.hpp"

namespace app::common::screen {
namespace {
std::optional<bool> wide;
}

bool isWide() {
    if (!wide) {
        const eng::Screen& s = eng::current().screen();
        wide = s.pixelWidth > 0 && static_cast<double>(s.pixelHeight) / s.pixelWidth < 1.5;
    }
    return *wide;
}

double getHeightDiffHalf() {
    if (isWide()) return 0;
    return (eng::current().screen().visibleHeight() - eng::Screen::contentHeight) / 2;
}

double getWidthDiffHalf() {
    if (!isWide()) return 0;
    return (eng::current().screen().visibleWidth() - eng::Screen::contentWidth) / 2;
}

double coverWidth() {
    return std::max(eng::current().screen().visibleWidth(), eng::Screen::contentWidth) + 2;
}

double coverHeight() {
    return std::max(eng::current().screen().visibleHeight(), eng::Screen::contentHeight) + 2;
}

double blockerWidth() { return 2 * coverWidth(); }

double blockerHeight() { return 2 * coverHeight(); }

void reset() { wide.reset(); }

}  // namespace app::common::screen
