#pragma once

#include "canvas.hpp"

namespace artgen {

/// Draws "images/tafu/block/<name>.png" and "<name>-mask2.png" for every distinct block kind.
void drawBlockArt(Output& out);

}  // namespace artgen
