#pragma once

#include "canvas.hpp"

namespace artgen {

/// Draws the hill, the witch's star, the walnut and the progress mark.
void drawStageArt(Output& out);

}  // namespace artgen
