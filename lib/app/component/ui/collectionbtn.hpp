#pragma once
// The face of the current character: it swings gently, opens the collection when tapped and
// follows every change of character at once.
#include <memory>

#include "eng/object.hpp"

namespace app::component::ui::collectionbtn {

/// Builds the button into `group` (at its origin, scale 0.8, swinging) and returns it; the
/// caller positions it. Its four faces lie on top of each other and only the current
/// character's is opaque; a tap anywhere on it opens the collection panel.
std::shared_ptr<eng::Group> create(eng::Group& group);

}  // namespace app::component::ui::collectionbtn
