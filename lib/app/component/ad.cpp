#include "app/component/ad.hpp"

namespace app::component::ad {

void show(const std::function<void()>& callback) {
    if (callback) callback();
}

}  // namespace app::component::ad
