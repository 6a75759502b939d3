#pragma once
// Whether a set keeps its footing on the set below it, and the hero on the top set.
#include "design.hpp"

namespace levelgen {

/// Where `below` is open at its top (a well, a hole), what stands over the opening drops into it;
/// a piece of `above` that rests partly on something that drops and partly on something that stands
/// tips over and pushes the stack apart. True when no piece of `above` does.
bool keepsFooting(const Layout& above, const Layout& below);

/// The hero drops onto the middle of the top set, over columns 4 and 5. Where a hole in the top two
/// rows takes one of the two and not the other, it tips into the hole and pushes the stack apart
/// (seen with a two-by-two well beside a bar). True when the two columns are alike there.
bool evenUnderTheDrop(const Layout& opening);

}  // namespace levelgen
