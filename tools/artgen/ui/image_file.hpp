#pragma once

// Writing the art to disk: colour PNG, 8-bit greyscale PNG (masks) and JPEG, and reading a file's size back.

#include <cairo.h>

#include <filesystem>

namespace artgen::ui {

enum class FileKind { Png, GreyPng, Jpeg };

/// Writes an ARGB32 surface as `kind` (GreyPng keeps the red channel as the grey level; Jpeg drops alpha
/// over white). Creates missing folders. Returns false when the file cannot be written.
bool saveSurface(cairo_surface_t* surface, const std::filesystem::path& file, FileKind kind);

/// Reads the pixel size of a written file back from the file itself; false when it cannot be read.
bool readImageSize(const std::filesystem::path& file, FileKind kind, int& width, int& height);

}  // namespace artgen::ui
