#include "app/component/block/hero.hpp"

#include <algorithm>

namespace app::component::block {

bool Hero::isAwake(int y) const {
    constexpr size_t rest = 60;
    if (preY.size() < rest) return true;
    return !std::all_of(preY.begin(), preY.begin() + rest, [y](int sample) { return sample == y; });
}

}  // namespace app::component::block
