#pragma once
// Whether a set keeps its footing on the set below it.
#include "design.hpp"

namespace levelgen {

/// Where `below` is open at its top (a well, a hole), what stands over the opening drops into it;
/// a piece of `above` that rests partly on something that drops and partly on something that stands
/// tips over and pushes the stack apart. True when no piece of `above` does.
bool keepsFooting(const Layout& above, const Layout& below);

}  // namespace levelgen
