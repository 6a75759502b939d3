#include "app/component/block/hero.hpp"

#include <algorithm>

namespace app::component::block {

bool Hero::isAwake(int y) const {
    constexpr size_t rest = 60;
    if (preY.size() < rest) return true;
    // One pixel of play: a hero lying still with its torso on a whole-pixel line jitters across it
    // by a hundredth and would otherwise never count as resting.
    const auto [low, high] = std::minmax_element(preY.begin(), preY.begin() + rest);
    return *high - *low > 1 || (y != *low && y != *high);
}

}  // namespace app::component::block
