#include "art.hpp"

#include <cmath>

namespace artgen::ui {
namespace {

enum class Ears { Nubs, Squirrel, Round, Cat };

struct Look {
    Rgb fur;
    Rgb muzzle;
    Rgb earInner;
    Ears ears;
};

Look lookOf(Face face) {
    switch (face) {
        case Face::Mipo:
            return {Rgb{1.0, 0.80, 0.74}, Rgb{1.0, 0.92, 0.88}, palette::pink, Ears::Nubs};
        case Face::Risu:
            return {Rgb{0.88, 0.56, 0.30}, Rgb{1.0, 0.90, 0.76}, Rgb{0.98, 0.72, 0.62}, Ears::Squirrel};
        case Face::Arai:
            return {Rgb{0.64, 0.63, 0.68}, Rgb{0.97, 0.96, 0.95}, Rgb{0.38, 0.34, 0.38}, Ears::Round};
        case Face::Neko:
            return {Rgb{1.0, 0.90, 0.66}, Rgb{1.0, 0.98, 0.92}, palette::pink, Ears::Cat};
    }
    return {palette::cream, palette::white, palette::pink, Ears::Nubs};
}

// Head geometry in the canvas: centre and radii, leaving room for the ears above.
struct Head {
    double cx, cy, rx, ry, line;
};

void ear(cairo_t* cr, const Head& hd, const Look& look, double side) {
    const double x = hd.cx + side * hd.rx * 0.62;
    const double y = hd.cy - hd.ry * 0.78;
    switch (look.ears) {
        case Ears::Nubs:
            ellipse(cr, x, y + hd.ry * 0.05, hd.rx * 0.2, hd.ry * 0.2);
            fillAndOutline(cr, look.fur, hd.line);
            ellipse(cr, x, y + hd.ry * 0.07, hd.rx * 0.1, hd.ry * 0.1);
            setColor(cr, look.earInner);
            cairo_fill(cr);
            break;
        case Ears::Round:
            ellipse(cr, x, y, hd.rx * 0.27, hd.ry * 0.27);
            fillAndOutline(cr, look.fur, hd.line);
            ellipse(cr, x, y + hd.ry * 0.03, hd.rx * 0.15, hd.ry * 0.15);
            setColor(cr, look.earInner);
            cairo_fill(cr);
            break;
        case Ears::Squirrel:
        case Ears::Cat: {
            const double tipX = x + side * hd.rx * (look.ears == Ears::Cat ? 0.12 : 0.05);
            const double tipY = y - hd.ry * (look.ears == Ears::Cat ? 0.42 : 0.5);
            cairo_move_to(cr, x - hd.rx * 0.3, y + hd.ry * 0.22);
            cairo_curve_to(cr, x - hd.rx * 0.25, y - hd.ry * 0.1, tipX - side * hd.rx * 0.06, tipY, tipX, tipY);
            cairo_curve_to(cr, tipX + side * hd.rx * 0.06, tipY, x + hd.rx * 0.3, y - hd.ry * 0.1,
                           x + hd.rx * 0.3, y + hd.ry * 0.22);
            cairo_close_path(cr);
            fillAndOutline(cr, look.fur, hd.line);
            cairo_move_to(cr, x - hd.rx * 0.15, y + hd.ry * 0.12);
            cairo_line_to(cr, tipX * 0.7 + x * 0.3, tipY * 0.6 + y * 0.4);
            cairo_line_to(cr, x + hd.rx * 0.15, y + hd.ry * 0.12);
            cairo_close_path(cr);
            setColor(cr, look.earInner);
            cairo_fill(cr);
            break;
        }
    }
}

void eye(cairo_t* cr, double x, double y, double r, bool dizzy) {
    if (dizzy) {
        cairo_new_path(cr);
        for (int i = 0; i <= 60; ++i) {
            const double t = i / 60.0;
            const double a = t * 4.5 * M_PI;
            const double rr = r * 1.1 * t;
            const double px = x + rr * std::cos(a), py = y + rr * std::sin(a);
            if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
        }
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, r * 0.32);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    ellipse(cr, x, y, r * 0.82, r);
    setColor(cr, Rgb{0.22, 0.15, 0.12});
    cairo_fill(cr);
    ellipse(cr, x - r * 0.28, y - r * 0.35, r * 0.32, r * 0.32);
    setColor(cr, palette::white);
    cairo_fill(cr);
    ellipse(cr, x + r * 0.3, y + r * 0.35, r * 0.14, r * 0.14);
    cairo_fill(cr);
}

void features(cairo_t* cr, const Head& hd, Face face, const Look& look, bool dizzy) {
    const double eyeY = hd.cy - hd.ry * 0.02;
    const double eyeDx = hd.rx * 0.4;
    const double eyeR = hd.ry * 0.14;
    if (face == Face::Arai) {  // the raccoon's mask
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, hd.cx + side * eyeDx * 1.05, eyeY + hd.ry * 0.02, hd.rx * 0.3, hd.ry * 0.22);
            setColor(cr, Rgb{0.32, 0.29, 0.33});
            cairo_fill(cr);
        }
    }
    // muzzle
    if (face != Face::Mipo) {  // the mascot has no muzzle
        ellipse(cr, hd.cx, hd.cy + hd.ry * 0.36, hd.rx * 0.42, hd.ry * 0.3);
        setColor(cr, look.muzzle);
        cairo_fill(cr);
    }
    for (double side : {-1.0, 1.0}) eye(cr, hd.cx + side * eyeDx, eyeY, eyeR, dizzy);
    // cheeks
    for (double side : {-1.0, 1.0}) {
        ellipse(cr, hd.cx + side * hd.rx * 0.68, hd.cy + hd.ry * 0.3, hd.rx * 0.15, hd.ry * 0.09);
        setColor(cr, Rgb{1.0, 0.5, 0.55}, 0.45);
        cairo_fill(cr);
    }
    // nose
    const double noseY = hd.cy + hd.ry * 0.22;
    ellipse(cr, hd.cx, noseY, hd.rx * 0.08, hd.ry * 0.055);
    setColor(cr, face == Face::Neko || face == Face::Mipo ? Rgb{0.95, 0.45, 0.5} : Rgb{0.25, 0.17, 0.15});
    cairo_fill(cr);
    // mouth: a soft "ω", wavy when dizzy
    const double mw = hd.rx * 0.14;
    cairo_move_to(cr, hd.cx - 2 * mw, noseY + hd.ry * 0.12);
    if (dizzy) {
        cairo_curve_to(cr, hd.cx - mw, noseY + hd.ry * 0.04, hd.cx - mw * 0.5, noseY + hd.ry * 0.22, hd.cx,
                       noseY + hd.ry * 0.12);
        cairo_curve_to(cr, hd.cx + mw * 0.5, noseY + hd.ry * 0.04, hd.cx + mw, noseY + hd.ry * 0.22,
                       hd.cx + 2 * mw, noseY + hd.ry * 0.12);
    } else {
        cairo_curve_to(cr, hd.cx - 1.5 * mw, noseY + hd.ry * 0.22, hd.cx - 0.3 * mw, noseY + hd.ry * 0.2, hd.cx,
                       noseY + hd.ry * 0.07);
        cairo_curve_to(cr, hd.cx + 0.3 * mw, noseY + hd.ry * 0.2, hd.cx + 1.5 * mw, noseY + hd.ry * 0.22,
                       hd.cx + 2 * mw, noseY + hd.ry * 0.12);
    }
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, hd.line * 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (face == Face::Risu) {  // buck teeth
        roundedRect(cr, hd.cx - hd.rx * 0.07, noseY + hd.ry * 0.13, hd.rx * 0.14, hd.ry * 0.11, hd.rx * 0.03);
        fillAndOutline(cr, palette::white, hd.line * 0.5);
    }
    if (face == Face::Neko) {  // whiskers
        for (double side : {-1.0, 1.0})
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, hd.cx + side * hd.rx * 0.5, noseY + hd.ry * (0.05 + i * 0.06));
                cairo_line_to(cr, hd.cx + side * hd.rx * 0.95, noseY + hd.ry * (0.02 + i * 0.13));
            }
        setColor(cr, palette::outline, 0.7);
        cairo_set_line_width(cr, hd.line * 0.45);
        cairo_stroke(cr);
    }
    if (face == Face::Mipo) {  // a little sprout on top
        const double top = hd.cy - hd.ry;
        cairo_move_to(cr, hd.cx, top + hd.ry * 0.05);
        cairo_curve_to(cr, hd.cx, top - hd.ry * 0.1, hd.cx + hd.rx * 0.05, top - hd.ry * 0.18, hd.cx + hd.rx * 0.02,
                       top - hd.ry * 0.22);
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, hd.line);
        cairo_stroke(cr);
        for (double side : {-1.0, 1.0}) {
            ellipse(cr, hd.cx + side * hd.rx * 0.12, top - hd.ry * 0.24, hd.rx * 0.12, hd.ry * 0.06);
            fillAndOutline(cr, palette::green, hd.line * 0.7);
        }
    }
}

}  // namespace

void drawFace(cairo_t* cr, double w, double h, Face face, bool dizzy) {
    const Look look = lookOf(face);
    Head hd{w / 2, h * 0.57, w * 0.42, h * 0.37, std::max(1.5, w * 0.022)};
    if (face == Face::Mipo) {  // the mascot is a round ball: its head is its body
        hd.rx = w * 0.44;
        hd.ry = h * 0.4;
        hd.cy = h * 0.56;
    }
    for (double side : {-1.0, 1.0}) ear(cr, hd, look, side);
    ellipse(cr, hd.cx, hd.cy, hd.rx, hd.ry);
    fillVertical(cr, lighter(look.fur, 0.25), look.fur, hd.cy - hd.ry, hd.cy + hd.ry);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, hd.line);
    cairo_stroke(cr);
    if (face == Face::Neko) {  // an orange patch over one eye
        cairo_save(cr);
        ellipse(cr, hd.cx, hd.cy, hd.rx - hd.line / 2, hd.ry - hd.line / 2);
        cairo_clip(cr);
        ellipse(cr, hd.cx + hd.rx * 0.55, hd.cy - hd.ry * 0.5, hd.rx * 0.45, hd.ry * 0.4);
        setColor(cr, palette::orange, 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    ellipse(cr, hd.cx - hd.rx * 0.35, hd.cy - hd.ry * 0.6, hd.rx * 0.3, hd.ry * 0.14);
    setColor(cr, palette::white, 0.35);
    cairo_fill(cr);
    features(cr, hd, face, look, dizzy);
}

void drawNarrator(cairo_t* cr, double w, double h) {
    const Look look = lookOf(Face::Risu);
    const double line = w * 0.02;
    // a big curled tail behind, on the left
    cairo_move_to(cr, w * 0.42, h * 0.92);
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
    ellipse(cr, w * 0.42, h * 0.8, w * 0.05, h * 0.04);
    fillAndOutline(cr, look.fur, line);
}

}  // namespace artgen::ui
