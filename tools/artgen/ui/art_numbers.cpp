/*
 * Draws the digit sheet, one styled digit per clipped cell, and the matching colon.
 */
#include "art.hpp"

#include <array>
#include <string>

namespace artgen::ui {
namespace {

TextStyle digitStyle(double size, Rgb colour) {
    TextStyle s;
    s.font = "Noto Sans CJK JP Bold";
    s.size = size;
    s.fill = colour;
    s.weight = 0.03;
    s.inner = palette::white;
    s.innerWidth = 0.07;
    s.outer = darker(colour, 0.45);
    s.outerWidth = 0.04;
    return s;
}

}  // namespace

void drawNumberSheet(cairo_t* cr, double w, double h) {
    // rows top to bottom: pink, red, blue; within a row frame n shows the digit n − 1
    const std::array<Rgb, 3> rows = {Rgb{0.98, 0.50, 0.70}, Rgb{0.93, 0.27, 0.27}, Rgb{0.30, 0.52, 0.93}};
    const double cell = h / 3;
    // The width decides the number of columns: 1000 × 300 gives cells of 100 and ten columns. A
    // wider sheet starts again at 0, and a part cell at the right stays empty.
    const int columns = static_cast<int>(w / cell);
    for (int row = 0; row < 3; ++row)
        for (int digit = 0; digit < columns; ++digit) {
            const double cx = digit * cell + cell / 2, cy = row * cell + cell / 2;
            // Clipping keeps a digit's rings out of the neighbouring frames; the restore lifts the
            // clip before the next cell.
            cairo_save(cr);
            cairo_rectangle(cr, digit * cell, row * cell, cell, cell);
            cairo_clip(cr);
            drawText(cr, std::to_string(digit % 10), digitStyle(cell * 0.9, rows[row]), cx, cy, cell * 0.8,
                     cell * 0.96);
            cairo_restore(cr);
        }
}

void drawColon(cairo_t* cr, double w, double h) {
    const double r = w * 0.3;
    for (double y : {h * 0.32, h * 0.72}) {
        ellipse(cr, w / 2, y, r, r);
        setColor(cr, palette::white);
        cairo_set_line_width(cr, r * 0.7);
        // The white line reaches 1.35 r and the dark outline painted over it 1.15 r, leaving a
        // white rim.
        cairo_stroke_preserve(cr);
        fillAndOutline(cr, palette::text, r * 0.3);
    }
}

}  // namespace artgen::ui
