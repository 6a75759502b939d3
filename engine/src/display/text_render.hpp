#pragma once
// Rasterising text with SDL_ttf, shared by Text and the renderer's cache.
#include <string>

#include "eng/display.hpp"

struct SDL_Surface;

namespace eng {

class Assets;

/// White text on transparent pixels at `scale` pixels per content unit; nullptr for empty text
/// or when no font can be opened. The caller frees the surface.
SDL_Surface* renderTextSurface(Assets& assets, const std::string& text, const TextStyle& style, double scale);
/// The cache key of that rasterisation.
std::string textCacheKey(const std::string& text, const TextStyle& style, double scale);

}  // namespace eng
