#pragma once

#include <filesystem>

/// Draws every screen and panel image (backgrounds, buttons, panels, faces, number sheet, masks...) under
/// the game's own relative paths into `outDir`, creating folders as needed, and prints one line per file
/// ("path WxH"). A file that cannot be written, or that reads back with another size than its catalogue
/// entry, is reported on stderr and the others are still drawn; it then throws std::runtime_error naming
/// how many files failed, so that the asset build stops.
void drawUiArt(const std::filesystem::path& outDir);
