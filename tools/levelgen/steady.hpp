#pragma once
// Steady templates: mirror-symmetric stacks of big pieces with tall bars at the sides, which the
// casual player gets through most often (a hero in the middle stays there). Some leave a well in
// the middle of their top rows, the friendliest hole.
#include <map>

#include "design.hpp"

namespace levelgen {

/// The steady templates by the number they take in the list (numbers no opening level names).
std::map<int, Layout> steadyTemplates();

}  // namespace levelgen
