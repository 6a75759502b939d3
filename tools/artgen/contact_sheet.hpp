#pragma once

#include <filesystem>

namespace artgen {

/// Writes a PNG showing every image under `dir` (sorted by path) as a thumbnail over a checkerboard,
/// labelled with its path and size. False when nothing could be written.
bool writeContactSheet(const std::filesystem::path& dir, const std::filesystem::path& file);

}  // namespace artgen
