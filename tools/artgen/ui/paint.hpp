#pragma once

// Drawing helpers shared by the screen and panel art: the palette, soft shapes and outlined text.

#include <cairo.h>

#include <string>

namespace artgen::ui {

struct Rgb {
    double r, g, b;
};

/// Mixes `a` towards `b` by `t` (0 = a, 1 = b).
Rgb mix(Rgb a, Rgb b, double t);
/// `c` lightened towards white by `t`.
Rgb lighter(Rgb c, double t);
/// `c` darkened towards black by `t`.
Rgb darker(Rgb c, double t);

namespace palette {
inline constexpr Rgb outline{0.40, 0.25, 0.18};   // warm brown of every outline
inline constexpr Rgb cream{1.00, 0.96, 0.87};
inline constexpr Rgb paper{1.00, 0.99, 0.95};
inline constexpr Rgb coral{0.98, 0.52, 0.50};
inline constexpr Rgb pink{0.98, 0.64, 0.74};
inline constexpr Rgb orange{0.99, 0.66, 0.30};
inline constexpr Rgb yellow{1.00, 0.83, 0.35};
inline constexpr Rgb green{0.50, 0.79, 0.42};
inline constexpr Rgb sky{0.48, 0.74, 0.94};
inline constexpr Rgb blue{0.36, 0.58, 0.90};
inline constexpr Rgb purple{0.70, 0.55, 0.89};
inline constexpr Rgb grey{0.68, 0.69, 0.72};
inline constexpr Rgb white{1.0, 1.0, 1.0};
inline constexpr Rgb text{0.33, 0.22, 0.17};      // dark brown body text
}  // namespace palette

/// Sets the source colour with an optional alpha.
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

/// Adds a rounded rectangle to the path (radius clamped to half the shorter side).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
/// Adds an ellipse centred on (cx, cy) to the path.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// Adds a star with `points` tips to the path.
void starPath(cairo_t* cr, double cx, double cy, double outerR, double innerR, int points, double rotation = 0);

/// Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1), keeping the path.
void fillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double alpha = 1.0);
/// Fills the current path in `fill`, then strokes it in the outline colour; the path is consumed.
void fillAndOutline(cairo_t* cr, Rgb fill, double lineWidth, Rgb line = palette::outline);
/// Draws a soft glossy highlight (white, fading downwards) inside the box.
void gloss(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha = 0.45);
/// Blurred-looking drop shadow of a rounded box: a few stacked translucent boxes.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread, double alpha);

/// Outlined text: `fill` letters, an `inner` ring (usually white) and an `outer` ring (usually brown).
struct TextStyle {
    std::string font = "MotoyaLMaru";  // rounded face; thickened by `weight`
    double size = 40;                  // em size in pixels
    Rgb fill = palette::white;
    double weight = 0.07;              // extra stroke of the fill colour, in ems, to make the face bold
    Rgb inner = palette::outline;
    double innerWidth = 0.16;          // ring widths in ems (0 = none)
    Rgb outer = palette::white;
    double outerWidth = 0.0;
    double letterSpacing = 0.0;        // in ems
};

/// Draws `text` (UTF-8, may hold "\n") centred on (cx, cy) by its ink box; it is shrunk to fit `maxWidth`
/// and `maxHeight` when either is positive. Returns the drawn ink width.
double drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                double maxWidth = 0, double maxHeight = 0);

/// The ring-outlined label style used on coloured buttons, sized `size` pixels. Latin-only labels ("OK",
/// "ON") take a geometric face, which reads better than the rounded face's narrow Latin letters.
TextStyle buttonLabel(double size, Rgb shade, const std::string& text = "");

}  // namespace artgen::ui
