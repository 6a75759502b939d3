#pragma once
// Block templates: fixed layouts of one set. Entry i (cell i, 1..32) holds the kind anchored there
// or 999 for no block.
#include <array>
#include <string>

namespace app::component::block::templates {

inline constexpr int NG_ID = 999;
using Template = std::array<int, 33>;  ///< index 0 unused so that t[i] is cell i

/// How many templates there are; numbers 1..count() exist.
int count();
/// A fresh copy of template n that the caller may change. An unknown n gives an all-empty layout.
Template get(int n);
/// Whether template n exists.
bool exists(int n);
/// What breaks the grid rules in a layout (a kind that overlaps another, leaves the grid or covers
/// one of the two blocked columns, an unknown kind); empty when it obeys them.
std::string check(const Template& layout);

}  // namespace app::component::block::templates
