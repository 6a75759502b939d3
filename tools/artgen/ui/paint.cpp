/*
 * Builds cairo paths and paints them: colour mixing, simple shapes, gradients, shadows and ringed
 * text. The shape functions only add to the context's current path, and the fill functions decide
 * whether that path survives, so a caller can stack fills before a final stroke. Text becomes a
 * path through a pango layout, is stroked from the widest ring to the narrowest, and is filled
 * last. State passes between calls in the cairo context alone: its path, and the source and line
 * settings that some helpers leave changed.
 */
#include "paint.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace artgen::ui {

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double t) { return mix(c, palette::white, t); }

Rgb darker(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A 286 × 77 box asked for radius 50 gets 38.5, which makes its short ends half circles. The
    // outer max keeps a negative size from giving the arcs a negative radius.
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    // Without a new sub-path, cairo would join the previous current point to the first arc with a
    // line. The arcs then run clockwise from the top right corner, and cairo's joining lines form
    // the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // The unit circle is stretched by the matrix as it is added. The restore resets the matrix but
    // not the path, so a later stroke keeps an even width. Both radii must be non-zero, or cairo
    // rejects the matrix and the context stays in error.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outerR, double innerR, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outerR : innerR;
        // The quarter turn back puts the first tip straight up. With 5 points there are 10
        // corners, 36 degrees apart, even ones on the outer radius and odd ones on the inner.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    // The context takes its own reference to the pattern, so ours can be dropped right after the
    // fill.
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillAndOutline(cairo_t* cr, Rgb fill, double lineWidth, Rgb line) {
    setColor(cr, fill);
    // The path must survive this fill for the stroke. The stroke is centred on the path, so its
    // inner half covers the edge of the fill.
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void gloss(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread, double alpha) {
    const int layers = 6;
    for (int i = layers; i >= 1; --i) {
        // With spread 12 the boxes grow by 12, 10, 8, 6, 4 and 2. All six overlap in the middle,
        // where the opacity builds up to a little under `alpha`: 0.3 gives about 0.26.
        const double grow = spread * i / layers;
        roundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, radius + grow);
        setColor(cr, palette::outline, alpha / layers);
        cairo_fill(cr);
    }
}

namespace {

// The caller owns the returned layout and must unref it.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(style.font.c_str());
    // An absolute size is in device units rather than points, and it replaces a size given in the
    // font string.
    pango_font_description_set_absolute_size(desc, style.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (style.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes ownership of the attribute, and the layout holds its own reference to the
        // list.
        pango_attr_list_insert(attrs,
                               pango_attr_letter_spacing_new(static_cast<int>(style.letterSpacing * style.size * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

void strokeRing(cairo_t* cr, Rgb colour, double width) {
    if (width <= 0) return;
    setColor(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
}

}  // namespace

double drawText(cairo_t* cr, const std::string& text, const TextStyle& style, double cx, double cy,
                double maxWidth, double maxHeight) {
    PangoLayout* layout = makeLayout(cr, text, style);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    // Rings grow the ink box; fit the whole outlined word, not only the letters.
    const double rings = (style.weight + 2 * style.innerWidth + 2 * style.outerWidth) * style.size;
    // A stroke reaches half its width beyond the letters on each side, so the box grows by one
    // full stroke width. The default style at size 40 adds (0.07 + 0.32) × 40 = 15.6 pixels.
    const double inkW = ink.width + rings;
    const double inkH = ink.height + rings;
    double fit = 1.0;
    if (maxWidth > 0 && inkW > maxWidth) fit = std::min(fit, maxWidth / inkW);
    if (maxHeight > 0 && inkH > maxHeight) fit = std::min(fit, maxHeight / inkH);

    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, fit, fit);
    // The last transform applies first: the ink centre moves to the origin, is scaled, then moves
    // to (cx, cy). Scaling therefore never shifts the centre.
    cairo_translate(cr, -(ink.x + ink.width / 2.0), -(ink.y + ink.height / 2.0));
    cairo_new_path(cr);
    pango_cairo_layout_path(cr, layout);
    const double em = style.size;
    // Each narrower stroke covers the middle of the one before and leaves a visible ring, so this
    // order must stay. The widths shrink with `fit` too, because the scale is still in force.
    strokeRing(cr, style.outer, (style.weight + 2 * style.innerWidth + 2 * style.outerWidth) * em);
    strokeRing(cr, style.inner, (style.weight + 2 * style.innerWidth) * em);
    strokeRing(cr, style.fill, style.weight * em);
    setColor(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
    return inkW * fit;
}

TextStyle buttonLabel(double size, Rgb shade, const std::string& text) {
    TextStyle s;
    // An empty text does not count as Latin and keeps the default face. The cast matters where
    // char is signed: UTF-8 lead bytes would be negative there and pass the test.
    const bool latin = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
    });
    if (latin) s.font = "Noto Sans CJK JP Bold";
    s.size = size;
    s.fill = palette::white;
    s.inner = darker(shade, 0.35);
    s.innerWidth = 0.12;
    s.weight = 0.08;
    return s;
}

}  // namespace artgen::ui
