#pragma once
// The signature levels: every 25th level is made of templates only, each template mirror-symmetric
// like the fourteen that open the list, opening with one of the hand-made styles of their own.
#include <map>

#include "design.hpp"

namespace levelgen {

/// The layout made of `leftHalf` (columns 2 to 4, plus pieces that straddle the middle and are
/// symmetric themselves) and its mirror image in columns 5 to 7.
Layout mirrored(const Layout& leftHalf);

/// Whether every piece of the layout has its mirror image among the pieces.
bool isMirrorSymmetric(const Layout& layout);

/// The signature templates by the number they take in the list.
std::map<int, Layout> signatureTemplates();

/// Whether level n is a signature level.
inline bool isSignature(int n) { return n >= 25 && n % 25 == 0; }

/// Signature level n (25, 50, ..., 200): opens with one of the signature templates (each in turn)
/// and goes on with mirror-symmetric templates only (`facts.symmetric`), drawn like any level's
/// sets for its clear rate; nothing special in the last two sets.
Level signatureLevel(int n, const TemplateFacts& facts, std::mt19937& rng);

}  // namespace levelgen
