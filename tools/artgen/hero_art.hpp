#pragma once

#include "appdata/geometry/heroes.hpp"
#include "canvas.hpp"
#include "hero_face.hpp"

namespace artgen {

/// Draws every hero part image, the face sheets and the sweat sheet.
void drawHeroArt(Output& out);

/// Paints hero `hero`'s head (1..4) as the stage draws it, in `mood`, fitted and centred in a w x h box
/// whose top-left corner is the current origin: the screens' faces are the stage heroes' own.
void drawHeroHead(cairo_t* cr, int hero, double w, double h, Mood mood);

}  // namespace artgen
