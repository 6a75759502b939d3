/*
 * Paints the panel frame and the labels, badges, boxes and switches that go with it. Shapes are
 * built in layers, usually a gradient fill, an outline stroked on the same path, then highlights
 * and text. Sizes are fractions of the canvas, so the pictures scale with it. The label, the
 * heading and the chance text take their lettering from stickerText, while the other texts set up
 * a style of their own or use buttonLabel.
 */
#include "art.hpp"

#include <cmath>

namespace artgen::ui {
namespace {

// Ring widths do not depend on size here, so callers can change the size without touching them.
TextStyle stickerText(double size, Rgb colour) {
    TextStyle s;
    s.size = size;
    s.fill = colour;
    s.weight = 0.08;
    s.inner = palette::white;
    s.innerWidth = 0.09;
    s.outer = palette::outline;
    s.outerWidth = 0.05;
    return s;
}

}  // namespace

// Two nested rounded boxes: an orange one with a paper one inside it, which leaves a frame 0.04 w
// wide. The outer margin gives the soft shadow somewhere to fall.
void drawPanelBody(cairo_t* cr, double w, double h) {
    const double margin = w * 0.03;
    const double r = w * 0.09;
    const double x = margin, y = margin, bw = w - 2 * margin, bh = h - 2 * margin;
    softShadow(cr, x + margin * 0.3, y + margin * 0.6, bw - margin * 0.6, bh - margin * 0.6, r, margin * 0.8, 0.25);
    roundedRect(cr, x, y, bw, bh, r);
    fillVertical(cr, lighter(palette::orange, 0.35), mix(palette::orange, palette::coral, 0.3), y, y + bh);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, w * 0.012);
    cairo_stroke(cr);
    const double frame = w * 0.04;
    roundedRect(cr, x + frame, y + frame, bw - 2 * frame, bh - 2 * frame, r - frame * 0.6);
    fillVertical(cr, palette::paper, palette::cream, y, y + bh);
    setColor(cr, mix(palette::outline, palette::orange, 0.45));
    cairo_set_line_width(cr, w * 0.006);
    cairo_stroke(cr);
    // a row of soft dots along the frame, like stitching
    const int stitches = 14;
    // The dots run between the rounded corners, starting and ending half a step in, along the
    // middle of the top and bottom frame only.
    for (int i = 0; i < stitches; ++i) {
        const double t = (i + 0.5) / stitches;
        for (double yy : {y + frame / 2, y + bh - frame / 2}) {
            ellipse(cr, x + r + t * (bw - 2 * r), yy, frame * 0.12, frame * 0.12);
            setColor(cr, palette::white, 0.6);
            cairo_fill(cr);
        }
    }
    gloss(cr, x + frame * 0.3, y + frame * 0.2, bw - frame * 0.6, frame * 0.7, frame * 0.35, 0.5);
}

void drawLabel(cairo_t* cr, double w, double h, const std::string& text, Rgb colour) {
    drawText(cr, text, stickerText(h * 0.72, colour), w / 2, h / 2, w * 0.96, h * 0.96);
}

// Sparkles appear only on canvases wider than 2.2 times their height. At 400 × 100 a spark is 16,
// so the text may be 336 wide and leaves 32 at each end for the stars. At 200 × 100 there are no
// stars and the text may take 192.
void drawHeading(cairo_t* cr, double w, double h, const std::string& text, Rgb colour) {
    const double spark = h * 0.16;
    const bool room = w > h * 2.2;
    const double textWidth = room ? w - 4 * spark : w * 0.96;
    drawText(cr, text, stickerText(h * 0.7, colour), w / 2, h * 0.52, textWidth, h * 0.96);
    if (!room) return;
    for (double side : {-1.0, 1.0}) {
        starPath(cr, w / 2 + side * (w / 2 - spark * 1.1), h * 0.3, spark, spark * 0.32, 4);
        fillAndOutline(cr, palette::yellow, spark * 0.14);
        starPath(cr, w / 2 + side * (w / 2 - spark * 0.8), h * 0.75, spark * 0.55, spark * 0.18, 4);
        fillAndOutline(cr, palette::white, spark * 0.1);
    }
}

// Expects a lower-case letter. 's' and 'a' have their own colours for rosette and letter, and
// every other letter shares the brown pair.
void drawRank(cairo_t* cr, double w, double h, char letter) {
    const Rgb colour = letter == 's' ? palette::yellow : letter == 'a' ? Rgb{0.80, 0.84, 0.92} : Rgb{0.86, 0.60, 0.40};
    const double cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.47;
    const double line = w * 0.025;
    // rosette
    starPath(cr, cx, cy, r, r * 0.84, 16);
    fillAndOutline(cr, darker(colour, 0.12), line);
    ellipse(cr, cx, cy, r * 0.74, r * 0.74);
    // The gradient spans the whole rosette, not just this disc of 0.74 r, so the disc shows only
    // its middle part and never reaches either end colour.
    fillVertical(cr, lighter(colour, 0.5), colour, cy - r, cy + r);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.62, r * 0.62);
    setColor(cr, palette::white, 0.7);
    cairo_set_line_width(cr, line * 0.7);
    cairo_stroke(cr);
    TextStyle s;
    s.font = "Noto Sans CJK JP Bold";
    s.size = r * 1.05;
    s.fill = letter == 's' ? palette::coral : letter == 'a' ? palette::blue : Rgb{0.62, 0.38, 0.22};
    s.weight = 0.04;
    s.inner = palette::white;
    s.innerWidth = 0.07;
    s.outer = palette::outline;
    s.outerWidth = 0.04;
    // Shifts the letter to upper case, 's' to 'S'; the closing zero lets the array be passed as a
    // string.
    const char text[2] = {static_cast<char>(letter - 'a' + 'A'), 0};
    drawText(cr, text, s, cx, cy, r * 1.2, r * 1.2);
    ellipse(cr, cx - r * 0.25, cy - r * 0.42, r * 0.3, r * 0.13);
    setColor(cr, palette::white, 0.45);
    cairo_fill(cr);
}

// The text width stays inside the notches. At 300 × 60 the line is 3 and the notch 13.2, so the
// notch tips are 267.6 apart and the text gets 264.6.
void drawNewBestBadge(cairo_t* cr, double w, double h) {
    // a ribbon with notched ends
    const double line = h * 0.05;
    const double notch = h * 0.22;
    const double y0 = h * 0.12, y1 = h * 0.88;
    cairo_move_to(cr, line, y0);
    cairo_line_to(cr, w - line, y0);
    cairo_line_to(cr, w - line - notch, h / 2);
    cairo_line_to(cr, w - line, y1);
    cairo_line_to(cr, line, y1);
    cairo_line_to(cr, line + notch, h / 2);
    cairo_close_path(cr);
    fillVertical(cr, lighter(palette::coral, 0.25), palette::coral, y0, y1);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    // Round joins blunt the ribbon's pointed ends, where mitred ones would stick out further.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    drawText(cr, "しんきろく！", buttonLabel(h * 0.44, palette::coral), w / 2, h / 2, w - 2 * notch - 3 * line);
}

// The two lines have separate height limits so that they do not meet: with h = 100 the upper one
// has 3 to 63 and the lower one 65 to 95.
void drawChanceText(cairo_t* cr, double w, double h) {
    drawText(cr, "チャンス！", stickerText(h * 0.5, palette::yellow), w / 2, h * 0.33, w * 0.9, h * 0.6);
    TextStyle s = stickerText(h * 0.2, palette::white);
    // The small line swaps the scheme to white letters in a dark ring and drops the outer ring.
    s.inner = palette::outline;
    s.innerWidth = 0.12;
    s.outerWidth = 0;
    drawText(cr, "どうがを みると つづきから あそべるよ", s, w / 2, h * 0.8, w * 0.96, h * 0.3);
}

void drawBuyBox(cairo_t* cr, double w, double h, bool highlighted) {
    const double line = w * 0.025;
    const double r = w * 0.14;
    const double m = line * 1.5;
    if (highlighted) {  // a warm glow around the chosen one
        // The glow reaches 0.7 m beyond the box on each side, and its corner radius grows by the
        // same 0.7 m, so the band keeps an even width round the corners. It has to come before the
        // box, which covers its middle.
        roundedRect(cr, m * 0.3, m * 0.3, w - m * 0.6, h - m * 0.6, r + m * 0.7);
        setColor(cr, palette::yellow, 0.6);
        cairo_fill(cr);
    }
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
    fillVertical(cr, highlighted ? lighter(palette::yellow, 0.55) : palette::paper,
                 highlighted ? lighter(palette::orange, 0.45) : palette::cream, m, h - m);
    setColor(cr, highlighted ? darker(palette::orange, 0.25) : mix(palette::outline, palette::cream, 0.3));
    cairo_set_line_width(cr, highlighted ? line * 1.6 : line);
    cairo_stroke(cr);
    // the stage the hero stands on
    ellipse(cr, w / 2, h * 0.68, w * 0.3, h * 0.05);
    setColor(cr, palette::outline, 0.12);
    cairo_fill(cr);
    if (highlighted) {
        starPath(cr, w - m - r * 0.6, m + r * 0.6, r * 0.55, r * 0.22, 5);
        fillAndOutline(cr, palette::yellow, line * 0.7);
    }
}

// Paints an empty pill; no shell or number is drawn here.
void drawShellBadge(cairo_t* cr, double w, double h) {
    const double line = std::max(1.5, h * 0.06);
    roundedRect(cr, line, line, w - 2 * line, h - 2 * line, h / 2);
    fillVertical(cr, palette::paper, palette::cream, 0, h);
    setColor(cr, mix(palette::outline, palette::orange, 0.3));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    gloss(cr, line * 2, line * 2, w - line * 4, h * 0.35, h * 0.2, 0.6);
}

// The knob takes a square of side h at one end and the word gets the rest. At 100 × 40 the knob's
// centre is at x = 80 when on and 20 when off, with the word at 32.4 or 67.6. The shift by one
// line moves the word towards the knob, away from the rounded end.
void drawToggle(cairo_t* cr, double w, double h, bool on) {
    const double line = std::max(1.5, h * 0.06);
    const Rgb colour = on ? palette::green : palette::grey;
    roundedRect(cr, line, line, w - 2 * line, h - 2 * line, h / 2);
    // Dark at the top and light at the bottom, the reverse of the knob, so the track looks hollow.
    fillVertical(cr, darker(colour, 0.1), lighter(colour, 0.2), 0, h);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    const double knobR = h / 2 - line * 2;
    const double knobX = on ? w - h / 2 : h / 2;
    ellipse(cr, knobX, h / 2, knobR, knobR);
    fillVertical(cr, palette::white, palette::cream, 0, h);
    setColor(cr, palette::outline);
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
    const double textCx = on ? (w - h) / 2 + line : h + (w - h) / 2 - line;
    const char* word = on ? "ON" : "OFF";
    drawText(cr, word, buttonLabel(h * 0.42, colour, word), textCx, h / 2, w - h - 2 * line);
}

void drawStarToggle(cairo_t* cr, double w, double h, bool checked) {
    const double r = std::min(w, h) * 0.46;
    starPath(cr, w / 2, h * 0.53, r, r * 0.45, 5);
    // Both branches must leave the star's path in place and the outline colour set, because the
    // stroke after them is shared. That is why the unchecked star uses cairo_fill_preserve; a
    // plain fill would clear the path and lose the outline.
    if (checked) {
        fillVertical(cr, lighter(palette::yellow, 0.4), palette::yellow, 0, h);
        setColor(cr, palette::outline);
    } else {
        setColor(cr, palette::white, 0.6);
        cairo_fill_preserve(cr);
        setColor(cr, mix(palette::outline, palette::white, 0.3));
    }
    cairo_set_line_width(cr, w * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace artgen::ui
