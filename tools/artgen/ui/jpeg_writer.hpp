#pragma once

// A small baseline JPEG encoder (4:4:4, Huffman tables optimised per image), so that the art tool needs
// nothing beyond cairo to write the few pictures the game loads as .jpg.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace artgen::ui {

/// Encodes packed 8-bit RGB pixels (`width` × `height` × 3 bytes, rows top to bottom) as a baseline JFIF
/// file at `quality` (1..100). Returns the file's bytes; empty when the size is 0 or does not match.
std::vector<std::uint8_t> encodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, int quality);

/// Reads the frame size from a baseline JPEG's SOF0 marker; false when there is none.
bool jpegSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);

}  // namespace artgen::ui
