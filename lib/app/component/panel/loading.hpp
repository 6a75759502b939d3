#pragma once
// The loading cover: a spinner over a dim layer that swallows every touch until it is removed.
#include <memory>

#include "eng/object.hpp"

namespace app::component::panel::loading {

/// A group centred on the screen, inserted on top of the root: the input-swallowing dim layer,
/// the stage background when showBg, and the spinner, playing. The caller removes the group.
std::shared_ptr<eng::Group> create(bool showBg);

}  // namespace app::component::panel::loading
