#pragma once
// An invisible cover over the scenes while one scene gives way to another, so that a second tap on
// a button that is fading out cannot start the same change again.
#include "eng/object.hpp"

namespace eng {

/// A full-screen object that draws nothing and consumes every touch and tap.
ObjectPtr makeChangeBlocker();

}  // namespace eng
