#pragma once

#include <filesystem>

namespace artgen {

/// Writes a PNG with each hero assembled at scale 0.25 and 0.375 from the images under `dir`, a few block
/// kinds and the hill, each with its physics outlines and joint anchors drawn over it. False on failure.
bool writeHeroSheet(const std::filesystem::path& dir, const std::filesystem::path& file);

}  // namespace artgen
