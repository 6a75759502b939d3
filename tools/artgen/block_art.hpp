#pragma once

#include <string>

#include "canvas.hpp"

namespace artgen {

/// Draws "images/tafu/block/<name>.png" and "<name>-mask2.png" for every distinct block kind.
void drawBlockArt(Output& out);

/// Paints block kind `name` as its stage image shows it, centred on the current origin, its larger side
/// `size` pixels long. Unknown names paint nothing.
void drawBlockCentred(cairo_t* cr, const std::string& name, double size);

}  // namespace artgen
