/*
 * Draws the smaller interface pieces: pointing hand, arrow, text box, scroll track, progress bar
 * layers, potato, shell and loading animation sheet. Each draw function builds cairo paths in
 * proportion to its canvas and paints them from back to front. Many outlines reuse the path that
 * fillVertical leaves behind, so nothing may clear the path between such a fill and its stroke.
 * stretchedPill serves the two progress bar layers that are shown squashed, and walnut is the
 * moving figure in drawLoadingSheet.
 */
#include "art.hpp"

#include <cmath>

namespace artgen::ui {
namespace {

const Rgb kSkin{1.0, 0.86, 0.74};
const Rgb kWalnut{0.70, 0.48, 0.30};

// A pill drawn in display units when the image is shown stretched by (sx, sy): its ends stay round on screen.
void stretchedPill(cairo_t* cr, double sx, double sy, double w, double h, double inset) {
    cairo_save(cr);
    cairo_scale(cr, 1 / sx, 1 / sy);
    // Example for a 400 × 50 canvas shown at 0.5 × 0.4 with inset 1: the display size is 200 × 20,
    // so the pill is 198 × 18 with radius 9. On the canvas that radius becomes 18 wide and 22.5
    // high, which the display scale turns back into a circle.
    const double dw = w * sx, dh = h * sy;
    roundedRect(cr, inset, inset, dw - 2 * inset, dh - 2 * inset, (dh - 2 * inset) / 2);
    // The path outlives the restore, so callers fill it in canvas units and choose their own pen
    // scale.
    cairo_restore(cr);
}

// Shading, seam and highlight are laid out in the rotated frame, so the whole nut turns with
// angle. r is the half height; the body is narrower, at 0.86 r.
void walnut(cairo_t* cr, double cx, double cy, double r, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    ellipse(cr, 0, 0, r * 0.86, r);
    fillVertical(cr, lighter(kWalnut, 0.3), kWalnut, -r, r);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -r);
    cairo_curve_to(cr, r * 0.12, -r * 0.4, -r * 0.12, r * 0.4, 0, r);
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    // Three short grooves on each half, at -0.5 r, -0.05 r and 0.4 r, mirrored by side. They are
    // gathered into one path, so a single translucent stroke paints them.
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i) {
            const double y = -r * 0.5 + i * r * 0.45;
            cairo_move_to(cr, side * r * 0.25, y);
            cairo_curve_to(cr, side * r * 0.45, y - r * 0.1, side * r * 0.55, y + r * 0.1, side * r * 0.7, y);
        }
    setColor(cr, darker(kWalnut, 0.3), 0.7);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    ellipse(cr, -r * 0.35, -r * 0.45, r * 0.22, r * 0.14);
    setColor(cr, palette::white, 0.4);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void drawFinger(cairo_t* cr, double w, double /*h*/) {
    // A hand whose index finger points up and to the left; its tip is near the top-left corner, so that a
    // finger placed right of and below a target points at it.
    const double line = w * 0.045;
    cairo_save(cr);
    const double s = w * 0.0095;  // about 100 local units across the canvas
    // Turning (0, -62 s) by -0.75 rad gives (-42.3 s, -45.4 s), and the translation adds the same
    // amounts back. A change to the angle or the finger length needs new constants. The margin of
    // 8 does not scale with w; it leaves space for the outline and the round cap, whose side
    // reaches a little further left than the tip.
    cairo_translate(cr, 8 + 42.3 * s, 8 + 45.4 * s);  // puts the tip (0, −62) at (8, 8)
    cairo_rotate(cr, -0.75);
    roundedRect(cr, -9 * s, -62 * s, 18 * s, 52 * s, 9 * s);  // index finger
    fillAndOutline(cr, kSkin, line);
    // The fist covers the base of the index finger, and the folded fingers and cuff then cover
    // parts of the fist, so these steps cannot be swapped.
    roundedRect(cr, -24 * s, -16 * s, 50 * s, 50 * s, 16 * s);  // fist
    fillAndOutline(cr, kSkin, line);
    for (int i = 0; i < 3; ++i) {  // folded fingers
        // Fingers are 11 units wide but only 9 apart, so each overlaps the one before it by 2 and
        // hides part of its outline.
        roundedRect(cr, (-2 + i * 9) * s, -18 * s, 11 * s, 22 * s, 5.5 * s);
        fillAndOutline(cr, kSkin, line * 0.8);
    }
    roundedRect(cr, -9 * s, -62 * s, 18 * s, 16 * s, 8 * s);  // nail shine
    setColor(cr, palette::white, 0.45);
    cairo_fill(cr);
    roundedRect(cr, -22 * s, 30 * s, 46 * s, 16 * s, 6 * s);  // cuff
    fillAndOutline(cr, palette::sky, line * 0.8);
    cairo_restore(cr);
}

void drawOkArrow(cairo_t* cr, double w, double h) {
    // The lower limit keeps the outline visible on tiny arrows: h = 10 would give 1 and gets 1.5.
    // The same value insets the corners so that the stroke has space inside the canvas.
    const double line = std::max(1.5, h * 0.1);
    cairo_move_to(cr, line, line);
    cairo_line_to(cr, w - line, line);
    cairo_line_to(cr, w / 2, h - line);
    cairo_close_path(cr);
    // Mitred joins would push the sharp corners out beyond the inset.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillAndOutline(cr, palette::orange, line);
}

void drawTextBox(cairo_t* cr, double w, double h) {
    const double m = w * 0.012;
    const double r = h * 0.16;
    // The box ends 1.5 m above the canvas bottom but only m from the other edges; the extra space
    // takes the shadow, which is shifted down by half of m.
    softShadow(cr, m, m * 1.5, w - 2 * m, h - 2.5 * m, r, m * 0.8, 0.2);
    roundedRect(cr, m, m, w - 2 * m, h - 2.5 * m, r);
    fillVertical(cr, palette::paper, palette::cream, 0, h);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, h * 0.025);
    cairo_stroke(cr);
    roundedRect(cr, m * 2.6, m * 2.6, w - 5.2 * m, h - 5.7 * m, r * 0.8);
    setColor(cr, palette::orange, 0.5);
    cairo_set_line_width(cr, h * 0.012);
    const double dash[] = {h * 0.03, h * 0.03};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Dashes belong to the context and there is no save around this function, so without the reset
    // later strokes would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawScrollTrack(cairo_t* cr, double w, double h) {
    const double line = w * 0.08;
    roundedRect(cr, line, line, w - 2 * line, h - 2 * line, w / 2);
    fillVertical(cr, palette::cream, mix(palette::cream, palette::orange, 0.3), 0, h);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // The groove runs from 0.6 w to h - 0.6 w, so h must exceed 1.2 w for it to have any length.
    roundedRect(cr, w * 0.4, w * 0.6, w * 0.2, h - w * 1.2, w * 0.1);
    setColor(cr, palette::outline, 0.25);
    cairo_fill(cr);
}

void drawPotato(cairo_t* cr, double w, double h) {
    const Rgb skin{0.72, 0.32, 0.50};
    const double line = w * 0.05;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.25);
    const double rx = w * 0.32, ry = h * 0.42;
    cairo_move_to(cr, 0, -ry);
    // The two halves mirror each other. Control points at 1.3 rx and 1.2 rx pull the side out to
    // only about 0.94 rx, since a Bézier curve stays inside its control points.
    cairo_curve_to(cr, rx * 1.3, -ry * 0.9, rx * 1.2, ry * 0.8, 0, ry);
    cairo_curve_to(cr, -rx * 1.2, ry * 0.8, -rx * 1.3, -ry * 0.9, 0, -ry);
    cairo_close_path(cr);
    fillVertical(cr, lighter(skin, 0.25), skin, -ry, ry);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    ellipse(cr, 0, -ry * 0.9, rx * 0.35, ry * 0.09);  // cut end shows the yellow inside
    fillAndOutline(cr, palette::yellow, line * 0.6);
    for (int i = 0; i < 4; ++i) {
        // i % 2 switches between two columns, at -0.5 rx and 0.1 rx, while each mark sits 0.25 ry
        // lower than the last, which gives a zigzag of short dashes.
        cairo_move_to(cr, -rx * 0.5 + (i % 2) * rx * 0.6, -ry * 0.3 + i * ry * 0.25);
        cairo_rel_line_to(cr, rx * 0.25, ry * 0.03);
    }
    setColor(cr, darker(skin, 0.3));
    cairo_set_line_width(cr, line * 0.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    ellipse(cr, -rx * 0.4, -ry * 0.35, rx * 0.15, ry * 0.2);
    setColor(cr, palette::white, 0.4);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawProgressBack(cairo_t* cr, double w, double h) {
    // shown at 0.47 × 0.4
    stretchedPill(cr, 0.47, 0.4, w, h, 1.2);
    fillVertical(cr, mix(palette::outline, palette::cream, 0.55), mix(palette::outline, palette::cream, 0.75), 0, h);
    setColor(cr, palette::outline);
    cairo_save(cr);
    // The pen is shaped by the matrix in force at the stroke. Scaling here makes it 3.4 × 4 canvas
    // units, which shows as an even 1.6 after squashing. Its half width of 0.8 stays within the
    // pill's inset of 1.2.
    cairo_scale(cr, 1 / 0.47, 1 / 0.4);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawProgressFill(cairo_t* cr, double w, double h) {
    // shown at 0.5 × 0.4, revealed from the left by its mask
    stretchedPill(cr, 0.5, 0.4, w, h, 1.0);
    fillVertical(cr, lighter(palette::yellow, 0.3), palette::orange, 0, h);
    cairo_save(cr);
    // A clip can only be narrowed, so the surrounding save and restore are what lift it again
    // before the gloss is drawn.
    cairo_clip_preserve(cr);
    // Slanted bands are 0.45 h wide and repeat every 0.9 h, so band and gap match: for h = 40 that
    // is 18 and 36. Starting at -h means the pattern is already running at the left edge.
    for (double x = -h; x < w + h; x += h * 0.9) {  // candy stripes
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + h * 0.45, h);
        cairo_line_to(cr, x + h * 0.9, 0);
        cairo_line_to(cr, x + h * 0.45, 0);
        cairo_close_path(cr);
    }
    setColor(cr, palette::white, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    // The gloss is a second pill in the upper half. Its display height is 0.2 h - 6, so for h = 50
    // it is 4 high, and h must be above 30.
    stretchedPill(cr, 0.5, 0.4, w, h * 0.5, 3.0);
    setColor(cr, palette::white, 0.35);
    cairo_fill(cr);
}

void drawProgressMask(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, Rgb{0, 0, 0});
    cairo_fill(cr);
    // The border is a fixed 4 pixels and does not scale, so it has to match the size at which the
    // mask is used.
    const double border = 4;  // the filled bar is exactly the white part
    cairo_rectangle(cr, border, border, w - 2 * border, h - 2 * border);
    setColor(cr, palette::white);
    cairo_fill(cr);
}

void drawShell(cairo_t* cr, double w, double h) {
    const Rgb shell{1.0, 0.70, 0.66};
    const double cx = w / 2, cy = h * 0.84, r = w * 0.44, line = w * 0.035;
    const int ribs = 7;
    // With y downwards, angles between π and 2π point up. The fan spans 0.76 π around 1.5 π,
    // straight up, so each of the 7 ribs takes about 19.5 degrees.
    const double a0 = M_PI * 1.12, a1 = M_PI * 1.88;
    // scalloped fan
    cairo_move_to(cr, cx, cy);
    for (int i = 0; i < ribs; ++i) {
        const double s0 = a0 + (a1 - a0) * i / ribs, s1 = a0 + (a1 - a0) * (i + 1) / ribs;
        const double mid = (s0 + s1) / 2;
        cairo_line_to(cr, cx + r * std::cos(s0), cy + r * std::sin(s0));
        // Two curves form one scallop: out from radius r to 1.06 r at the middle of the rib, then
        // back to r at its end. Neighbours meet at r, which makes the notches.
        cairo_curve_to(cr, cx + r * 1.12 * std::cos(s0 + 0.05), cy + r * 1.12 * std::sin(s0 + 0.05),
                       cx + r * 1.12 * std::cos(mid), cy + r * 1.12 * std::sin(mid), cx + r * 1.06 * std::cos(mid),
                       cy + r * 1.06 * std::sin(mid));
        cairo_curve_to(cr, cx + r * 1.12 * std::cos(mid), cy + r * 1.12 * std::sin(mid),
                       cx + r * 1.12 * std::cos(s1 - 0.05), cy + r * 1.12 * std::sin(s1 - 0.05),
                       cx + r * std::cos(s1), cy + r * std::sin(s1));
    }
    cairo_close_path(cr);
    fillVertical(cr, lighter(shell, 0.45), shell, cy - r, cy);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Six grooves separate seven ribs, so the loop skips the outer edges. Each one runs towards a
    // notch.
    for (int i = 1; i < ribs; ++i) {
        const double a = a0 + (a1 - a0) * i / ribs;
        cairo_move_to(cr, cx + r * 0.18 * std::cos(a), cy + r * 0.18 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.95 * std::cos(a), cy + r * 0.95 * std::sin(a));
    }
    setColor(cr, darker(shell, 0.25));
    cairo_set_line_width(cr, line * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // hinge
    cairo_move_to(cr, cx - r * 0.32, cy + r * 0.02);
    cairo_line_to(cr, cx + r * 0.32, cy + r * 0.02);
    cairo_line_to(cr, cx + r * 0.18, cy + r * 0.28);
    cairo_line_to(cr, cx - r * 0.18, cy + r * 0.28);
    cairo_close_path(cr);
    fillAndOutline(cr, shell, line);
    ellipse(cr, cx - r * 0.3, cy - r * 0.62, r * 0.2, r * 0.1);
    setColor(cr, palette::white, 0.5);
    cairo_fill(cr);
}

void drawLoadingSheet(cairo_t* cr, double w, double h, int frames) {
    // frames must be at least 1. Frame i occupies the strip from i * fw to (i + 1) * fw.
    const double fw = w / frames;
    const double hops[] = {0.0, 0.6, 1.0, 0.6};
    for (int i = 0; i < frames; ++i) {
        cairo_save(cr);
        cairo_rectangle(cr, i * fw, 0, fw, h);
        // The clip keeps a frame's drawing out of its neighbours' strips, and the restore at the
        // end of the pass removes it for the next frame.
        cairo_clip(cr);
        const double cx = i * fw + fw / 2;
        const double hop = hops[i % 4];
        // shadow shrinks while the walnut is up
        ellipse(cr, cx, h * 0.68, fw * (0.2 - 0.05 * hop), h * 0.035);
        setColor(cr, palette::outline, 0.25);
        cairo_fill(cr);
        // At rest the nut's centre is at 0.44 h, and at full hop at 0.30 h, with its top near 0.08
        // h. It turns 45 degrees a frame while the hop repeats every 4, so both return to their
        // start together after 8 frames.
        walnut(cr, cx, h * 0.44 - hop * h * 0.14, h * 0.22, i * M_PI / 4);
        TextStyle t;
        t.size = h * 0.13;
        t.fill = palette::outline;
        t.inner = palette::white;
        t.innerWidth = 0.14;
        t.weight = 0.06;
        drawText(cr, "よみこみちゅう", t, cx, h * 0.84, fw * 0.92);
        for (int d = 0; d < 3; ++d) {  // the dots light up one after another
            ellipse(cr, cx - fw * 0.12 + d * fw * 0.12, h * 0.95, h * 0.022, h * 0.022);
            // Frame 0 shows no lit dot, frame 1 one, frame 2 two, and from frame 3 on all three
            // are lit.
            setColor(cr, d < i ? palette::orange : palette::white);
            cairo_fill_preserve(cr);
            setColor(cr, palette::outline);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
}

}  // namespace artgen::ui
