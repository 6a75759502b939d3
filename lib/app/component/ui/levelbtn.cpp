/*
 * Lays out one slot of the level list and decides from the slot number n and the next level to
 * clear, c, how it looks and whether it answers. The same isPlayable() test sets the alpha and
 * guards the tap, so what looks open can be started. A start goes through the view flow with the
 * level and its difficulty as scene parameters.
 */
#include "app/component/ui/levelbtn.hpp"

#include <algorithm>
#include <string>

#include "app/view/flow.hpp"
#include "app/component/effect/munu.hpp"
#include "app/model/user.hpp"
#include "app/view/names.hpp"
#include "eng/display.hpp"
#include "eng/engine.hpp"
#include "eng/input.hpp"
#include "eng/scene.hpp"
#include "eng/transition.hpp"

namespace app::component::ui::levelbtn {

namespace user = app::model::user;

Position position(int n) {
    // Slot 5 gives 4 % 3 = 1 and 4 / 3 = 1, so x is -10 and y is 5270. The integer division makes
    // the rows, so n must start at 1.
    return {((n - 1) % 3 - 1) * 100.0 - 10, 5350.0 - ((n - 1) / 3) * 80.0};
}

// With c = 10, level 12 can be played and level 13 cannot.
bool isPlayable(int n, int c) { return n >= 1 && n <= c + 2 && n <= user::LEVEL_MAX; }

double alphaFor(int n, int c) {
    if (n > user::LEVEL_MAX) return 0;
    return isPlayable(n, c) ? 1 : 0.5;
}

// For c = 20, level 10 gives 60 + 60 - 120 = 0, level 20 gives 60 and level 22 gives 72.
double fadeInDelayMs(int n, int c) { return std::max(0, 6 * n + 60 - 6 * c); }

namespace {

void addStars(eng::Group& button, int stars) {
    for (int i = 1; i <= stars; ++i) {
        // Three stars land at x -17, -1 and 15; fewer stars fill from the left.
        auto star = eng::newImage(button, "images/tafu/block/star.png", (i - 2) * 16.0 - 1, 16);
        star->xScale = star->yScale = 0.3;
    }
}

void startLevel(int n, bool isHard) {
    eng::SceneOptions opts;
    opts.effect = "fade";
    opts.time = 0;
    opts.params = {{"mode", "level"}, {"level", n}, {"isHard", isHard}};
    app::view::flow::go(app::view::names::STAGE, opts);
}

}  // namespace

std::shared_ptr<eng::Group> create(eng::Group& parent, int n, int c, bool isHard) {
    auto button = eng::newGroup(parent);
    const auto at = position(n);
    button->x = at.x;
    button->y = at.y;
    button->name = "level" + std::to_string(n);

    auto image = eng::newImage(*button, "images/tafu/btn/btn_story.png");
    image->xScale = image->yScale = 0.22;
    eng::TextStyle number;
    number.font = "cinecaption";
    number.size = 22;
    number.color = {0.2, 0.2, 0.2, 1};
    number.align = eng::TextAlign::center;
    eng::newText(*button, std::to_string(n), -2, -8, number);
    // Slots past the last level have no record to look up.
    if (n <= user::LEVEL_MAX) addStars(*button, user::loadLevelStar(n, isHard));

    image->addTapListener([n, c, isHard](const eng::TapEvent&) {
        // A locked level still consumes the tap.
        if (isPlayable(n, c)) startLevel(n, isHard);
        return true;
    });

    button->alpha = 0;
    eng::TransitionOptions fade;
    fade.time = 400;
    fade.delay = fadeInDelayMs(n, c);
    eng::current().transitions().to(button, {{"alpha", alphaFor(n, c)}}, fade);
    if (n == c) app::component::effect::munu::run(button, 1000, 0, 1.03, 1.03);
    return button;
}

}  // namespace app::component::ui::levelbtn
