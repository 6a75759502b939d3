/*
 * Draws a face around the current origin from the measurements in a FaceLayout. drawFace layers
 * blush, eyes and mouth, each shaped by the mood, and adds a tear on failure. Widths and offsets
 * are mostly fractions of the layout's sizes, so small and large faces share the same code.
 */
#include "hero_face.hpp"

#include <cmath>

namespace artgen {
namespace {

// Consumes the current path and leaves the round cap and join set in the context.
void stroke(cairo_t* cr, ui::Rgb c, double width) {
    ui::setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void eyes(cairo_t* cr, const FaceLayout& f, Mood mood) {
    // The minimum keeps small eyes readable: eyeRx 4.5 would give 2.475 and becomes 2.5, while 10
    // gives 5.5.
    const double w = std::max(2.5, f.eyeRx * 0.55);
    for (int side = -1; side <= 1; side += 2) {
        const double x = side * f.eyeDx, y = f.eyeY;
        if (mood == Mood::Normal) {
            ui::ellipse(cr, x, y, f.eyeRx, f.eyeRy);
            ui::setColor(cr, f.ink);
            cairo_fill(cr);
            // The offset is not multiplied by `side`, so both highlights sit at the upper left, as
            // if lit from one direction.
            ui::ellipse(cr, x - f.eyeRx * 0.3, y - f.eyeRy * 0.35, f.eyeRx * 0.38, f.eyeRx * 0.38);
            ui::setColor(cr, ui::palette::white);
            cairo_fill(cr);
        } else if (mood == Mood::Success) {
            // Closed, smiling eyes: an upward arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y + f.eyeRy * 0.5, f.eyeRx * 1.1, M_PI * 1.1, M_PI * 1.9);
            stroke(cr, f.ink, w);
        } else {
            // Squeezed shut: a chevron pointing to the nose.
            cairo_move_to(cr, x + side * f.eyeRx, y - f.eyeRy * 0.8);
            cairo_line_to(cr, x - side * f.eyeRx * 0.8, y);
            cairo_line_to(cr, x + side * f.eyeRx, y + f.eyeRy * 0.8);
            stroke(cr, f.ink, w);
        }
    }
}

void mouth(cairo_t* cr, const FaceLayout& f, Mood mood) {
    const double m = f.mouthW, y = f.mouthY;
    if (mood == Mood::Normal) {
        cairo_move_to(cr, -m / 2, y);
        // The curve sinks to three quarters of its control depth: for m = 20 the ends are at x =
        // -10 and 10 and the middle is 5.25 below them.
        cairo_curve_to(cr, -m / 4, y + m * 0.35, m / 4, y + m * 0.35, m / 2, y);
        stroke(cr, f.ink, std::max(2.0, m * 0.12));
    } else if (mood == Mood::Success) {
        cairo_move_to(cr, -m * 0.6, y - m * 0.1);
        cairo_curve_to(cr, -m * 0.5, y + m * 0.75, m * 0.5, y + m * 0.75, m * 0.6, y - m * 0.1);
        cairo_close_path(cr);
        ui::setColor(cr, {0.80, 0.25, 0.30});
        cairo_fill_preserve(cr);
        stroke(cr, f.ink, std::max(2.0, m * 0.1));
        // The tongue comes after the outline and just fits: for m = 20 it ends at y + 10, and the
        // mouth at y + 10.75.
        ui::ellipse(cr, 0, y + m * 0.38, m * 0.25, m * 0.12);
        ui::setColor(cr, {1.0, 0.55, 0.58});
        cairo_fill(cr);
    } else {
        cairo_move_to(cr, -m / 2, y + m * 0.1);
        // Odd points go up and even ones down; for m = 20 the offsets run 2, -2.4, 2, -2.4, 2.
        for (int i = 1; i <= 4; ++i) cairo_line_to(cr, -m / 2 + i * m / 4, y + ((i % 2) ? -m * 0.12 : m * 0.1));
        stroke(cr, f.ink, std::max(2.0, m * 0.1));
    }
}

void blush(cairo_t* cr, const FaceLayout& f, Mood mood) {
    if (f.cheekR <= 0) return;
    const double alpha = mood == Mood::Success ? 0.75 : 0.5;
    for (int side = -1; side <= 1; side += 2) {
        ui::ellipse(cr, side * f.cheekDx, f.cheekY, f.cheekR, f.cheekR * 0.62);
        ui::setColor(cr, {0.98, 0.55, 0.60}, alpha);
        cairo_fill(cr);
    }
}

void tear(cairo_t* cr, const FaceLayout& f) {
    // Hangs from the outer side of the right eye only. For eyeDx 28, eyeY 4 and radii 9 and 12 it
    // is centred at (33.4, 19.6) with r = 5.4.
    const double x = f.eyeDx + f.eyeRx * 0.6, y = f.eyeY + f.eyeRy * 1.3, r = std::max(3.0, f.eyeRx * 0.6);
    cairo_move_to(cr, x, y - r * 2);
    cairo_curve_to(cr, x + r * 1.2, y - r * 0.3, x + r, y + r, x, y + r);
    cairo_curve_to(cr, x - r, y + r, x - r * 1.2, y - r * 0.3, x, y - r * 2);
    ui::setColor(cr, {0.55, 0.80, 1.0});
    cairo_fill_preserve(cr);
    stroke(cr, {0.30, 0.55, 0.85}, 1.5);
}

}  // namespace

// Blush goes first so the features lie over it, and the tear last so it lies over the eye.
void drawFace(cairo_t* cr, const FaceLayout& layout, Mood mood) {
    blush(cr, layout, mood);
    eyes(cr, layout, mood);
    mouth(cr, layout, mood);
    if (mood == Mood::Failure) tear(cr, layout);
}

}  // namespace artgen
