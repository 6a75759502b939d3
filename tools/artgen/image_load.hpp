#pragma once

#include <cairo.h>

#include <filesystem>

namespace artgen {

/// Loads a PNG or JPEG as a premultiplied ARGB cairo surface (caller destroys it); nullptr when the file
/// cannot be read, with one line on stderr naming it.
cairo_surface_t* loadImage(const std::filesystem::path& path);

}  // namespace artgen
