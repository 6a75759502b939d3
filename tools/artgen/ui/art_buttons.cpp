/*
 * Paints the game's buttons as a bright face resting on a darker lip. The two pill buttons share
 * one path: raise works out where the face lies, paintRaised lays down lip, face, outline and
 * gloss, and then icon and label go on top, placed from the face so that they sink with it. The
 * round button and the level tablet follow the same layering with geometry of their own. Later
 * layers cover earlier ones, so the order of the calls is part of the picture.
 */
#include "art.hpp"

#include <algorithm>
#include <cmath>

namespace artgen::ui {
namespace {

// Geometry shared by every raised button: a face resting on a darker lip that it sinks into when pressed.
struct Raised {
    double x, y, w, h;  // the face
    // Half the face's shorter side, which makes the ends full half circles.
    double radius;
    double line;
    // Both the depth of lip showing below the face and the distance the face drops when pressed.
    double lip;
};

// Both states end at the same bottom edge, so swapping the images does not make the button jump.
// For 200 × 60 the line is 3 and the lip 6, giving a face of 194 × 48. Unpressed it starts at y =
// 3 and its lip ends at 57; pressed it starts at y = 9 and ends at 57 itself.
Raised raise(double w, double h, bool pressed) {
    // The floors keep small buttons readable: the outline stops thinning below h = 30, the lip
    // below h = 20.
    const double line = std::max(1.5, h * 0.05);
    const double margin = line;
    const double lip = std::max(2.0, h * 0.10);
    Raised r;
    r.x = margin;
    r.w = w - 2 * margin;
    r.h = h - 2 * margin - lip;
    r.y = margin + (pressed ? lip : 0);
    r.radius = std::min(r.h / 2, r.w / 2);
    r.line = line;
    r.lip = lip;
    return r;
}

void paintRaised(cairo_t* cr, const Raised& f, Rgb face, Rgb lip, bool pressed, double glossAlpha) {
    // The lip is the face's own shape moved down and painted first, so the face hides all but its
    // lower edge. A pressed face lies exactly where the lip was, so none is drawn.
    if (!pressed) {
        roundedRect(cr, f.x, f.y + f.lip, f.w, f.h, f.radius);
        fillAndOutline(cr, lip, f.line);
    }
    roundedRect(cr, f.x, f.y, f.w, f.h, f.radius);
    fillVertical(cr, lighter(face, 0.25), face, f.y, f.y + f.h);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, f.line);
    // Strokes the path that fillVertical leaves in place; a new path in between would lose the
    // outline.
    cairo_stroke(cr);
    const double inset = f.line * 1.4;
    gloss(cr, f.x + inset, f.y + inset, f.w - 2 * inset, f.h * 0.45, f.radius - inset, glossAlpha);
}

// Only adds to the current path around (cx, cy), roughly s across; paintIcon does the painting.
// Icon::None adds nothing.
void iconPath(cairo_t* cr, Icon icon, double cx, double cy, double s) {
    switch (icon) {
        case Icon::None:
            break;
        case Icon::Play:
            cairo_move_to(cr, cx - s * 0.35, cy - s * 0.45);
            cairo_line_to(cr, cx + s * 0.5, cy);
            cairo_line_to(cr, cx - s * 0.35, cy + s * 0.45);
            cairo_close_path(cr);
            break;
        case Icon::Back:
            cairo_move_to(cr, cx - s * 0.5, cy);
            cairo_line_to(cr, cx, cy - s * 0.45);
            cairo_line_to(cr, cx, cy - s * 0.18);
            cairo_line_to(cr, cx + s * 0.45, cy - s * 0.18);
            cairo_line_to(cr, cx + s * 0.45, cy + s * 0.18);
            cairo_line_to(cr, cx, cy + s * 0.18);
            cairo_line_to(cr, cx, cy + s * 0.45);
            cairo_close_path(cr);
            break;
        case Icon::Pause:
            roundedRect(cr, cx - s * 0.36, cy - s * 0.42, s * 0.26, s * 0.84, s * 0.08);
            roundedRect(cr, cx + s * 0.10, cy - s * 0.42, s * 0.26, s * 0.84, s * 0.08);
            break;
        case Icon::Cross: {
            const double a = s * 0.36, t = s * 0.11;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            for (int i = 0; i < 2; ++i) {
                // Cairo stores path points already transformed, so this adds the same bar twice, a
                // quarter turn apart, and the restore below does not move them.
                cairo_rotate(cr, M_PI / 2);
                cairo_move_to(cr, -a - t, -a + t);
                cairo_line_to(cr, -a + t, -a - t);
                cairo_line_to(cr, a + t, a - t);
                cairo_line_to(cr, a - t, a + t);
                cairo_close_path(cr);
            }
            cairo_restore(cr);
            break;
        }
        case Icon::Gear:
            // Eight teeth from 32 points in groups of four, 11.25 degrees apart.
            for (int i = 0; i < 32; ++i) {
                const int phase = i % 4;  // two points on a tooth, two in the gap
                const double r = s * (phase < 2 ? 0.5 : 0.36);
                const double a = i * 2 * M_PI / 32;
                const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
                if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
            }
            cairo_close_path(cr);
            break;
        case Icon::Camera:
            roundedRect(cr, cx - s * 0.5, cy - s * 0.28, s, s * 0.68, s * 0.12);
            roundedRect(cr, cx - s * 0.2, cy - s * 0.42, s * 0.4, s * 0.2, s * 0.06);
            break;
    }
}

// White icon with a ring in the button's dark shade.
void paintIcon(cairo_t* cr, Icon icon, double cx, double cy, double s, Rgb shade) {
    cairo_new_path(cr);
    iconPath(cr, icon, cx, cy, s);
    // The two bars of the cross overlap, and an even-odd rule would leave a hole where they meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, darker(shade, 0.35));
    cairo_set_line_width(cr, s * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the white fill, which covers the inner half of the line and leaves a ring
    // 0.08 s wide around the icon.
    cairo_stroke_preserve(cr);
    setColor(cr, palette::white);
    cairo_fill(cr);
    if (icon == Icon::Gear) {  // the hub
        ellipse(cr, cx, cy, s * 0.16, s * 0.16);
        setColor(cr, darker(shade, 0.35));
        cairo_fill(cr);
    }
    if (icon == Icon::Camera) {  // the lens
        // The camera's body runs from 0.28 s above cy to 0.40 s below it, so its middle is 0.06 s
        // below cy.
        ellipse(cr, cx, cy + s * 0.06, s * 0.2, s * 0.2);
        setColor(cr, darker(shade, 0.35));
        cairo_fill(cr);
        ellipse(cr, cx, cy + s * 0.06, s * 0.11, s * 0.11);
        setColor(cr, lighter(shade, 0.5));
        cairo_fill(cr);
    }
}

}  // namespace

// With an icon, the label is centred in the space to its right instead of on the whole face. On a
// 200 × 60 button the icon's centre is at x = 29.9 and the text area runs from 45.7 to 180.2, so
// the text centre moves from 100 to about 113.
void drawPushButton(cairo_t* cr, double w, double h, const std::string& label, Rgb colour, bool pressed, Icon icon) {
    const Raised f = raise(w, h, pressed);
    const Rgb face = pressed ? darker(colour, 0.12) : colour;
    paintRaised(cr, f, face, darker(colour, 0.3), pressed, pressed ? 0.25 : 0.45);
    const double cy = f.y + f.h * 0.52;
    const double textSize = f.h * 0.56;
    double textCx = f.x + f.w / 2;
    double textWidth = f.w - f.radius * 1.4;
    if (icon != Icon::None) {
        const double s = f.h * 0.55;
        const double iconCx = f.x + f.radius * 0.9 + s * 0.2;
        paintIcon(cr, icon, iconCx, cy, s, colour);
        const double left = iconCx + s * 0.6;
        textWidth = f.x + f.w - f.radius * 0.7 - left;
        textCx = left + textWidth / 2;
    }
    if (!label.empty()) drawText(cr, label, buttonLabel(textSize, face, label), textCx, cy, textWidth, f.h * 0.8);
}

void drawPlainButton(cairo_t* cr, double w, double h, const std::string& label, bool pressed) {
    const Raised f = raise(w, h, pressed);
    const Rgb face = pressed ? darker(palette::cream, 0.08) : palette::cream;
    paintRaised(cr, f, face, mix(palette::cream, palette::orange, 0.55), pressed, 0.6);
    if (label.empty()) return;
    TextStyle s;
    s.size = f.h * 0.5;
    s.fill = palette::text;
    s.weight = 0.05;
    s.innerWidth = 0;
    drawText(cr, label, s, f.x + f.w / 2, f.y + f.h * 0.52, f.w - f.radius, f.h * 0.75);
}

// There is one state only, so the lip is always painted. On a 100 × 100 canvas the face spans y =
// 2.5 to 90.5, the number plate 10.1 to 59.4 and the star band 64.1 to 81.7; whatever is drawn
// over them in code has to match these proportions.
void drawLevelButton(cairo_t* cr, double w, double h) {
    // A rounded tablet: the number sits a little above the middle, the earned stars on the lower band.
    const double line = w * 0.025;
    const double lip = h * 0.07;
    const double x = line, y = line, fw = w - 2 * line, fh = h - 2 * line - lip;
    const double r = fw * 0.22;
    roundedRect(cr, x, y + lip, fw, fh, r);
    fillAndOutline(cr, mix(palette::orange, palette::outline, 0.35), line);
    roundedRect(cr, x, y, fw, fh, r);
    fillVertical(cr, lighter(palette::yellow, 0.35), palette::orange, y, y + fh);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    // pale plate for the number
    const double inset = fw * 0.1;
    roundedRect(cr, x + inset, y + inset * 0.8, fw - 2 * inset, fh * 0.56, r * 0.7);
    setColor(cr, palette::paper, 0.92);
    cairo_fill(cr);
    gloss(cr, x + line * 2, y + line * 2, fw - line * 4, fh * 0.3, r - line * 2, 0.5);
    // star band
    roundedRect(cr, x + inset * 1.4, y + fh * 0.7, fw - 2.8 * inset, fh * 0.2, fh * 0.1);
    setColor(cr, darker(palette::orange, 0.2), 0.35);
    cairo_fill(cr);
}

// The disc takes the largest diameter that leaves room for outline and lip. For 100 × 100 the line
// is 4 and the lip 7, so d is 85; the centre is at y = 46.5, or 53.5 when pressed, which puts the
// bottom edge at 96, where the lip ended.
void drawRoundButton(cairo_t* cr, double w, double h, Icon icon, Rgb colour, bool pressed, const std::string& label) {
    const double line = std::max(1.5, w * 0.04);
    const double lip = std::max(2.0, h * 0.07);
    const double d = std::min(w, h - lip) - 2 * line;
    const double cx = w / 2;
    const double cy = line + d / 2 + (pressed ? lip : 0);
    if (!pressed) {
        ellipse(cr, cx, cy + lip, d / 2, d / 2);
        fillAndOutline(cr, darker(colour, 0.3), line);
    }
    const Rgb face = pressed ? darker(colour, 0.12) : colour;
    ellipse(cr, cx, cy, d / 2, d / 2);
    fillVertical(cr, lighter(face, 0.3), face, cy - d / 2, cy + d / 2);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    ellipse(cr, cx, cy - d * 0.22, d * 0.34, d * 0.2);
    setColor(cr, palette::white, 0.35);
    cairo_fill(cr);
    if (label.empty()) {
        paintIcon(cr, icon, cx, cy, d * 0.5, colour);
    } else {
        // The icon shrinks and moves up to make room for the label. At 0.27 d below the centre the
        // disc is about 0.84 d wide, so a label of 0.8 d just fits.
        paintIcon(cr, icon, cx, cy - d * 0.1, d * 0.42, colour);
        drawText(cr, label, buttonLabel(d * 0.2, colour), cx, cy + d * 0.27, d * 0.8);
    }
}

}  // namespace artgen::ui
