/*
 * Draws the title logo, the round mode buttons and a sunburst glow, and passes the settings button
 * on to the shared round-button routine. Positions and line widths are derived from the canvas
 * size w × h, so the art scales with the image. drawModeButton leaves its picture to modeIcon,
 * which shares stoneBlock with drawLogo. Shapes are painted back to front, so the order of calls
 * decides what covers what, and y grows downwards, so a negative offset moves a shape up.
 */
#include "art.hpp"

#include <array>
#include <cmath>
#include <string>

namespace artgen::ui {
namespace {

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour) {
    starPath(cr, cx, cy, r, r * 0.3, 4);
    fillAndOutline(cr, colour, r * 0.12);
}

// One letter of the title, tilted, with a soft brown shadow beneath it.
void titleLetter(cairo_t* cr, const std::string& letter, double cx, double cy, double size, double tilt, Rgb colour) {
    TextStyle s;
    s.size = size;
    s.fill = colour;
    s.weight = 0.09;
    s.inner = palette::white;
    s.innerWidth = 0.09;
    s.outer = palette::outline;
    s.outerWidth = 0.05;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    // The shadow's fill and two rims can overlap. They are drawn opaque into a group that is
    // painted once at 0.35, which gives one even tone; drawing each part at 0.35 would leave
    // darker bands where they meet.
    cairo_push_group(cr);
    TextStyle shadow = s;
    shadow.fill = shadow.inner = shadow.outer = palette::outline;
    // The offset is applied after the rotation, so it leans with the letter: at size 100 the
    // shadow lies 3 right and 7 down in the tilted frame.
    drawText(cr, letter, shadow, size * 0.03, size * 0.07);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    drawText(cr, letter, s, 0, 0);
    cairo_restore(cr);
}

// (x, y) is the centre of the block, and the tilt turns about it. The outline has no path of its
// own: it strokes the rounded square that fillVertical leaves in place.
void stoneBlock(cairo_t* cr, double x, double y, double s, Rgb colour, double tilt) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    roundedRect(cr, -s / 2, -s / 2, s, s, s * 0.22);
    fillVertical(cr, lighter(colour, 0.3), colour, -s / 2, s / 2);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    gloss(cr, -s * 0.38, -s * 0.38, s * 0.76, s * 0.35, s * 0.15, 0.5);
    cairo_restore(cr);
}

// s is the nominal size of the icon around (cx, cy). Only the dark outlines depend on shade; the
// Level picture uses fixed palette colours. There is no default case, so a mode without its own
// case would draw nothing.
void modeIcon(cairo_t* cr, Mode mode, double cx, double cy, double s, Rgb shade) {
    const Rgb dark = darker(shade, 0.35);
    switch (mode) {
        case Mode::Level: {
            // a little stack of blocks with a flag on top
            const double b = s * 0.3;
            // With s = 100, b is 30: the lower blocks sit at cy + 24 and reach up to cy + 9, where
            // the upper block, centred at cy - 6, ends. The pole starts at that block's top edge,
            // cy - 21, and rises to cy - 49.5.
            stoneBlock(cr, cx - b * 0.55, cy + b * 0.8, b, palette::orange, -0.05);
            stoneBlock(cr, cx + b * 0.55, cy + b * 0.8, b, palette::green, 0.04);
            stoneBlock(cr, cx, cy - b * 0.2, b, palette::pink, 0.02);
            const double px = cx + b * 0.05, top = cy - b * 1.65;
            cairo_move_to(cr, px, cy - b * 0.7);
            cairo_line_to(cr, px, top);
            setColor(cr, palette::outline);
            cairo_set_line_width(cr, s * 0.04);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_move_to(cr, px, top);
            cairo_line_to(cr, px + b * 0.8, top + b * 0.22);
            cairo_line_to(cr, px, top + b * 0.45);
            cairo_close_path(cr);
            fillAndOutline(cr, palette::yellow, s * 0.03);
            break;
        }
        case Mode::Challenge: {
            // infinity
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_new_path(cr);
            for (int i = 0; i <= 120; ++i) {
                // The points follow a lemniscate, x = a·cos t / (1 + sin² t) and y = x·sin t, with
                // a = 0.46 s. Step 120 lands on the starting point again, which closes the loop
                // without cairo_close_path.
                const double t = i * 2 * M_PI / 120;
                const double d = 1 + std::sin(t) * std::sin(t);
                const double x = s * 0.46 * std::cos(t) / d;
                const double y = s * 0.46 * std::sin(t) * std::cos(t) / d;
                if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
            }
            // Restoring the matrix does not lose the curve, because the current path is not part
            // of the state that cairo saves.
            cairo_restore(cr);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, dark);
            cairo_set_line_width(cr, s * 0.2);
            // The path must survive this wide dark stroke for the narrower white one. What remains
            // visible is a dark rim of (0.2 - 0.11) / 2 = 0.045 s on each side.
            cairo_stroke_preserve(cr);
            setColor(cr, palette::white);
            cairo_set_line_width(cr, s * 0.11);
            cairo_stroke(cr);
            break;
        }
        case Mode::TimeAttack: {
            // a stopwatch
            const double r = s * 0.4;
            roundedRect(cr, cx - s * 0.09, cy - r - s * 0.2, s * 0.18, s * 0.14, s * 0.04);
            fillAndOutline(cr, palette::white, s * 0.035, dark);
            ellipse(cr, cx, cy + s * 0.05, r, r);
            fillAndOutline(cr, palette::white, s * 0.06, dark);
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6;
                // Ticks are 30 degrees apart and end at 0.86 r. Those at the quarter hours start
                // further in, at 0.68 r, so they come out longer.
                const double r0 = r * (i % 3 == 0 ? 0.68 : 0.78);
                cairo_move_to(cr, cx + r0 * std::cos(a), cy + s * 0.05 + r0 * std::sin(a));
                cairo_line_to(cr, cx + r * 0.86 * std::cos(a), cy + s * 0.05 + r * 0.86 * std::sin(a));
            }
            setColor(cr, dark);
            cairo_set_line_width(cr, s * 0.025);
            cairo_stroke(cr);
            cairo_move_to(cr, cx, cy + s * 0.05);
            // This hand points up and to the right, 0.45·√2 ≈ 0.64 r long; the other points
            // straight up at 0.65 r.
            cairo_line_to(cr, cx + r * 0.45, cy + s * 0.05 - r * 0.45);
            cairo_move_to(cr, cx, cy + s * 0.05);
            cairo_line_to(cr, cx, cy + s * 0.05 - r * 0.65);
            setColor(cr, palette::coral);
            cairo_set_line_width(cr, s * 0.05);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        }
    }
}

}  // namespace

void drawLogo(cairo_t* cr, double w, double h) {
    // two lines: "みぽみぽ" over "たふたふ", each letter in its own colour and tilt
    const std::array<const char*, 8> letters = {"み", "ぽ", "み", "ぽ", "た", "ふ", "た", "ふ"};
    const std::array<Rgb, 8> colours = {palette::pink,   palette::orange, palette::green, palette::sky,
                                        palette::yellow, palette::coral,  palette::purple, palette::blue};
    const std::array<double, 8> tilts = {-0.10, 0.06, -0.04, 0.09, 0.07, -0.08, 0.05, -0.06};
    // Letter size depends on h alone. Taking a letter as one size wide, a row and its sideways
    // shift fit only when w is at least about 1.85 h.
    const double size = h * 0.41;
    const double pitch = size * 1.02;
    for (int i = 0; i < 8; ++i) {
        const int line = i / 4, col = i % 4;
        const double cx = w / 2 + (col - 1.5) * pitch + (line == 0 ? -w * 0.05 : w * 0.05);
        const double bounce = (col % 2 == 0 ? -1 : 1) * h * 0.025;
        const double cy = h * (line == 0 ? 0.29 : 0.71) + bounce;
        titleLetter(cr, letters[i], cx, cy, size, tilts[i], colours[i]);
    }
    // The ornaments come after the letters, so they lie on top where they overlap.
    stoneBlock(cr, w * 0.06, h * 0.78, h * 0.17, palette::orange, -0.2);
    stoneBlock(cr, w * 0.13, h * 0.86, h * 0.12, palette::green, 0.15);
    stoneBlock(cr, w * 0.94, h * 0.22, h * 0.15, palette::pink, 0.25);
    sparkle(cr, w * 0.92, h * 0.58, h * 0.07, palette::yellow);
    sparkle(cr, w * 0.05, h * 0.2, h * 0.06, palette::yellow);
    sparkle(cr, w * 0.5, h * 0.5, h * 0.035, palette::white);
}

void drawModeButton(cairo_t* cr, double w, double h, Mode mode) {
    // Both choices end in the time attack look, so a further mode would silently get the blue
    // button and its label.
    const Rgb colour = mode == Mode::Level ? palette::orange : mode == Mode::Challenge ? palette::purple : palette::blue;
    const char* label = mode == Mode::Level ? "レベル" : mode == Mode::Challenge ? "むげん" : "タイム";
    const double line = w * 0.025;
    const double lip = h * 0.05;
    const double d = std::min(w, h - lip) - 2 * line;
    const double cx = w / 2, cy = line + d / 2;
    // The darker disc goes first and sits lower by lip, so the face painted over it leaves only a
    // crescent showing, like the edge of a raised button.
    ellipse(cr, cx, cy + lip, d / 2, d / 2);
    fillAndOutline(cr, darker(colour, 0.3), line);
    ellipse(cr, cx, cy, d / 2, d / 2);
    fillVertical(cr, lighter(colour, 0.35), colour, cy - d / 2, cy + d / 2);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, d * 0.43, d * 0.43);
    setColor(cr, palette::white, 0.8);
    cairo_set_line_width(cr, d * 0.02);
    cairo_stroke(cr);
    ellipse(cr, cx, cy - d * 0.25, d * 0.3, d * 0.15);
    setColor(cr, palette::white, 0.3);
    cairo_fill(cr);
    modeIcon(cr, mode, cx, cy - d * 0.09, d * 0.5, colour);
    drawText(cr, label, buttonLabel(d * 0.17, colour), cx, cy + d * 0.27, d * 0.7);
}

void drawAura(cairo_t* cr, double w, double h) {
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2;
    // rays make the spin visible; the soft disc carries the pulse
    const int rays = 14;
    for (int i = 0; i < rays; ++i) {
        const double a = i * 2 * M_PI / rays;
        // Rays are 360 / 14 ≈ 25.7 degrees apart. Each opens 5.8 degrees to either side, so the
        // gaps are slightly wider than the rays.
        const double half = M_PI / rays * 0.45;
        cairo_move_to(cr, cx + r * 0.25 * std::cos(a), cy + r * 0.25 * std::sin(a));
        cairo_line_to(cr, cx + r * std::cos(a - half), cy + r * std::sin(a - half));
        cairo_line_to(cr, cx + r * std::cos(a + half), cy + r * std::sin(a + half));
        cairo_close_path(cr);
    }
    cairo_pattern_t* rays_p = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(rays_p, 0, 1, 0.95, 0.6, 0.9);
    cairo_pattern_add_color_stop_rgba(rays_p, 1, 1, 0.85, 0.4, 0.0);
    cairo_set_source(cr, rays_p);
    cairo_fill(cr);
    // The context holds its own reference to the source, so only the creator's reference is
    // dropped here.
    cairo_pattern_destroy(rays_p);
    cairo_pattern_t* disc = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.8);
    cairo_pattern_add_color_stop_rgba(disc, 0, 1, 1, 0.85, 0.95);
    cairo_pattern_add_color_stop_rgba(disc, 0.55, 1, 0.93, 0.6, 0.6);
    cairo_pattern_add_color_stop_rgba(disc, 1, 1, 0.85, 0.45, 0.0);
    cairo_set_source(cr, disc);
    // No path is needed: the last stop has alpha 0 and cairo extends it outwards, so nothing is
    // painted beyond 0.8 r.
    cairo_paint(cr);
    cairo_pattern_destroy(disc);
}

void drawSettingButton(cairo_t* cr, double w, double h) {
    drawRoundButton(cr, w, h, Icon::Gear, palette::green, false, "せってい");
}

}  // namespace artgen::ui
