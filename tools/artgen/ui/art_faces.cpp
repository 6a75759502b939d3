/*
 * Draws the hero heads and the narrator, a squirrel built up from back to front: tail, body, head,
 * paws and walnut. The heads come from drawHeroHead, and the narrator reuses one through drawFace.
 * Parts overlap on purpose, so their order matters.
 */
#include "art.hpp"

#include <cmath>

#include "hero_art.hpp"

namespace artgen::ui {
namespace {

// The squirrel's colours, as its stage figure wears them.
struct Look {
    Rgb fur;
    // Used for the belly patch. Neither colour reaches the head, because drawFace takes no Look.
    Rgb muzzle;
};
constexpr Look kSquirrel{Rgb{0.88, 0.58, 0.32}, Rgb{1.0, 0.92, 0.78}};

}  // namespace

// Face counts from 0 and the hero number from 1, so Mipo is 1 and Neko 4; reordering the enum
// would swap the heads.
void drawFace(cairo_t* cr, double w, double h, Face face, bool dizzy) {
    drawHeroHead(cr, static_cast<int>(face) + 1, w, h, dizzy ? Mood::Failure : Mood::Normal);
}

void drawNarrator(cairo_t* cr, double w, double h) {
    const Look look = kSquirrel;
    const double line = w * 0.02;
    // a big curled tail behind, on the left
    cairo_move_to(cr, w * 0.42, h * 0.92);
    // The control point left of the canvas only pulls the curve, which itself stays inside. Both
    // ends of the tail lie under the body painted next.
    cairo_curve_to(cr, w * 0.02, h * 0.95, w * -0.02, h * 0.45, w * 0.15, h * 0.32);
    cairo_curve_to(cr, w * 0.28, h * 0.22, w * 0.42, h * 0.32, w * 0.34, h * 0.42);
    cairo_curve_to(cr, w * 0.26, h * 0.5, w * 0.3, h * 0.72, w * 0.52, h * 0.78);
    cairo_close_path(cr);
    fillVertical(cr, lighter(look.fur, 0.3), look.fur, h * 0.3, h * 0.95);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // body
    ellipse(cr, w * 0.6, h * 0.8, w * 0.26, h * 0.2);
    fillAndOutline(cr, look.fur, line);
    ellipse(cr, w * 0.6, h * 0.83, w * 0.15, h * 0.14);
    setColor(cr, look.muzzle);
    cairo_fill(cr);
    // head
    cairo_save(cr);
    const double size = w * 0.72;
    cairo_translate(cr, w * 0.6 - size / 2, h * 0.02);
    drawFace(cr, size, size, Face::Risu);
    cairo_restore(cr);
    // a paw raised in greeting, and one holding a walnut
    ellipse(cr, w * 0.86, h * 0.64, w * 0.07, h * 0.06);
    fillAndOutline(cr, look.fur, line);
    ellipse(cr, w * 0.48, h * 0.78, w * 0.09, h * 0.08);
    fillAndOutline(cr, Rgb{0.72, 0.5, 0.3}, line);
    cairo_move_to(cr, w * 0.48, h * 0.71);
    cairo_line_to(cr, w * 0.48, h * 0.85);
    setColor(cr, palette::outline, 0.6);
    cairo_set_line_width(cr, line * 0.6);
    cairo_stroke(cr);
    // Painted last, over the walnut's left edge, so that the paw seems to hold it.
    ellipse(cr, w * 0.42, h * 0.8, w * 0.05, h * 0.04);
    fillAndOutline(cr, look.fur, line);
}

}  // namespace artgen::ui
