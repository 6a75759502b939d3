#pragma once

#include "appdata/geometry/heroes.hpp"
#include "canvas.hpp"

namespace artgen {

/// Draws every hero part image, the face sheets and the sweat sheet.
void drawHeroArt(Output& out);

}  // namespace artgen
