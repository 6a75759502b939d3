#pragma once
// The signature levels: every 25th level is built by hand from templates only, each template
// mirror-symmetric like the fourteen that open the list, in styles of their own.
#include <map>

#include "design.hpp"

namespace levelgen {

/// The layout made of `leftHalf` (columns 2 to 4, plus pieces that straddle the middle and are
/// symmetric themselves) and its mirror image in columns 5 to 7.
Layout mirrored(const Layout& leftHalf);

/// The signature templates by the number they take in the list.
std::map<int, Layout> signatureTemplates();

/// Whether level n is a signature level.
inline bool isSignature(int n) { return n >= 25 && n % 25 == 0; }

/// Signature level n (25, 50, ..., 200): its sets from the top, all templates.
Level signatureLevel(int n);

}  // namespace levelgen
