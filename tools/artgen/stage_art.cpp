/*
 * Draws the stage pictures that belong to no hero: the hill, the star, the walnut and the progress
 * marker. Each function makes its own canvas, paints from back to front and hands it to Output, so
 * drawStageArt could call them in another order. Shapes are mostly filled first and stroked
 * afterwards along the same path.
 */
#include "stage_art.hpp"

#include <cmath>

#include "appdata/geometry/ground.hpp"
#include "ui/paint.hpp"

namespace artgen {
namespace {

namespace geo = appdata::geometry;
using ui::Rgb;

// A grassy mound: soft earth with pebbles under a wavy cap of grass and a few flowers.
void drawHill(Output& out) {
    Canvas c(geo::HILL_WIDTH, geo::HILL_HEIGHT);
    cairo_t* cr = c.cr();
    // Puts the origin at the centre of the image, the frame in which the silhouette and the
    // numbers below are given.
    cairo_translate(cr, geo::HILL_WIDTH / 2.0, geo::HILL_HEIGHT / 2.0);
    const Rgb earth{0.66, 0.45, 0.28}, grass{0.52, 0.78, 0.36};
    const Rgb outline = ui::darker(earth, 0.5);
    roundedPolygonPath(cr, geo::hillSilhouette(), 6);
    ui::fillVertical(cr, ui::lighter(earth, 0.1), ui::darker(earth, 0.25), -110, 120);
    cairo_clip_preserve(cr);
    Noise noise(3);
    for (int i = 0; i < 40; ++i) {
        ui::ellipse(cr, noise.uniform(-380, 380), noise.uniform(-40, 110), noise.uniform(5, 11), noise.uniform(3, 7));
        ui::setColor(cr, ui::darker(earth, 0.3), 0.35);
        cairo_fill(cr);
    }
    // Grass: a band following the top, its lower edge scalloped.
    cairo_new_path(cr);
    // The band starts above the mound's top at -107 and relies on the clip to trim it to the
    // silhouette.
    cairo_move_to(cr, -420, -130);
    cairo_line_to(cr, 420, -130);
    cairo_line_to(cr, 420, 40);
    for (double x = 420; x >= -420; x -= 30) {
        // Height of the mound's top at x: flat at -107 between -221 and 207, sloping down outside.
        // At x = -420 it is -107 + 199 * 0.62 = 16.4. These numbers are separate from
        // hillSilhouette(), so a change of shape there does not move the grass.
        const double surface = x < -221 ? -107 + (-221 - x) * 0.62 : x > 207 ? -107 + (x - 207) * 0.6 : -107;
        cairo_line_to(cr, x, surface + 34 + 7 * std::sin(x * 0.21));
    }
    cairo_close_path(cr);
    ui::fillVertical(cr, ui::lighter(grass, 0.25), ui::darker(grass, 0.1), -110, 0);
    cairo_new_path(cr);
    // The clip would cut off the outer half of the outline, so it is lifted and the silhouette,
    // replaced by the grass path, is built again.
    cairo_reset_clip(cr);
    roundedPolygonPath(cr, geo::hillSilhouette(), 6);
    ui::setColor(cr, outline, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    const Rgb petals[3] = {{1.0, 0.72, 0.80}, {1.0, 0.92, 0.45}, {1.0, 1.0, 1.0}};
    for (int i = 0; i < 7; ++i) {
        // Seven flowers from x = -190 to 182, all over the flat part of the top. Odd ones move 14
        // to the right, and y steps through -95, -86, -77 to avoid a straight row.
        const double x = -190 + i * 62 + (i % 2) * 14, y = -95 + (i % 3) * 9;
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            cairo_arc(cr, x + 5 * std::cos(a), y + 5 * std::sin(a), 4, 0, 2 * M_PI);
            ui::setColor(cr, petals[i % 3]);
            cairo_fill(cr);
        }
        cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
        ui::setColor(cr, {0.98, 0.62, 0.25});
        cairo_fill(cr);
    }
    out.png("images/tafu/hill.png", c);
}

void drawStar(Output& out) {
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    ui::starPath(cr, 32, 33, 29, 13, 5);
    // The gradient covers 33 - 29 = 4 to 33 + 29 = 62, and the path stays for the outline stroke
    // below.
    ui::fillVertical(cr, {1.0, 0.93, 0.50}, {0.98, 0.72, 0.20}, 4, 62);
    ui::setColor(cr, {0.70, 0.42, 0.10});
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    out.png("images/tafu/block/star.png", c);
}

// The walnut thrown at a tapped block: a ridged brown shell with a seam.
void drawWalnut(Output& out) {
    Canvas c(64, 68);
    cairo_t* cr = c.cr();
    const Rgb shell{0.72, 0.50, 0.30};
    ui::ellipse(cr, 32, 35, 27, 30);
    // The inner circle sits up and to the left of the outer one, so the light spot lies there and
    // the shell darkens towards the lower right.
    cairo_pattern_t* p = cairo_pattern_create_radial(24, 24, 3, 32, 35, 32);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.74, 0.52);
    cairo_pattern_add_color_stop_rgb(p, 1, shell.r * 0.7, shell.g * 0.7, shell.b * 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be released here.
    cairo_pattern_destroy(p);
    ui::setColor(cr, ui::darker(shell, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 32, 6);
    cairo_curve_to(cr, 28, 22, 36, 44, 32, 64);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ui::setColor(cr, ui::darker(shell, 0.4), 0.6);
    cairo_set_line_width(cr, 1.6);
    // The ridges are collected in one path and stroked once, so the translucent colour does not
    // build up where lines meet. Every other row is 3 pixels shorter at its outer ends.
    for (int i = 0; i < 4; ++i) {
        const double y = 18 + i * 11;
        cairo_move_to(cr, 12 + (i % 2) * 3, y);
        cairo_curve_to(cr, 18, y - 4, 22, y + 4, 27, y);
        cairo_move_to(cr, 37, y + 2);
        cairo_curve_to(cr, 42, y - 2, 46, y + 5, 51 - (i % 2) * 3, y + 1);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 32, 5);
    cairo_line_to(cr, 32, 1);
    ui::setColor(cr, ui::darker(shell, 0.55));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    out.png("images/tafu/kurumi.png", c);
}

// How deep a fraction of the stack lies: a dashed line across the six columns with a flag at the left.
void drawProgress(Output& out) {
    Canvas c(448, 48);
    cairo_t* cr = c.cr();
    const Rgb red{0.93, 0.36, 0.36};
    cairo_move_to(cr, 30, 30);
    cairo_line_to(cr, 444, 30);
    const double dash[] = {16, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    ui::setColor(cr, ui::palette::white);
    cairo_set_line_width(cr, 9);
    // Keeps the path so that the narrower red line follows the same dashes, leaving 2 pixels of
    // white on each side.
    cairo_stroke_preserve(cr);
    ui::setColor(cr, red);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Dashes stay set in the context, and would otherwise break up the pole and the flag's
    // outline.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, 8, 44);
    cairo_line_to(cr, 8, 4);
    ui::setColor(cr, ui::palette::outline);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 4);
    cairo_line_to(cr, 32, 11);
    cairo_line_to(cr, 10, 19);
    cairo_close_path(cr);
    ui::fillAndOutline(cr, red, 2.5);
    out.png("images/tafu/progress.png", c);
}

}  // namespace

void drawStageArt(Output& out) {
    drawHill(out);
    drawStar(out);
    drawWalnut(out);
    drawProgress(out);
}

}  // namespace artgen
