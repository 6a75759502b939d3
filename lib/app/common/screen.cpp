/*
 * Compares the visible screen with the content area to give margins and cover sizes. The wide or
 * tall choice is kept in the running game until reset(), while the sizes are read from the engine
 * at each call. At most one of the two margins is non-zero.
 */
#include "app/common/screen.hpp"

#include <algorithm>
#include <optional>

#include "eng/engine.hpp"
#include "game.hpp"

namespace app::common::screen {
namespace {
struct Shape {
    std::optional<bool> wide;  // worked out at the first question, kept until reset
};
}  // namespace

bool isWide() {
    std::optional<bool>& wide = game::part<Shape>().wide;
    if (!wide) {
        const eng::Screen& s = eng::current().screen();
        // 1536 x 2048 gives 1.33, wide; 1080 x 1920 gives 1.78, tall. A zero width counts as tall.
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

void reset() {
    if (game::running()) game::part<Shape>().wide.reset();
}

}  // namespace app::common::screen
