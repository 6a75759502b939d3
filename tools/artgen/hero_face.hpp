#pragma once

// The heroes' faces: eyes, mouth and cheeks in three moods, placed per hero.

#include <cairo.h>

#include "ui/paint.hpp"

namespace artgen {

enum class Mood { Normal, Failure, Success };

/// Where one hero's features sit, in face-frame pixels relative to the frame centre.
struct FaceLayout {
    double eyeDx, eyeY, eyeRx, eyeRy;  ///< eyes at (±eyeDx, eyeY)
    double mouthY, mouthW;
    double cheekDx, cheekY, cheekR;    ///< blush; radius 0 = none
    ui::Rgb ink{0.25, 0.16, 0.12};
};

/// Draws the eyes, mouth and blush of `layout` in `mood`.
void drawFace(cairo_t* cr, const FaceLayout& layout, Mood mood);

}  // namespace artgen
