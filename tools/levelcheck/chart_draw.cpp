/*
 * Draws charts onto an in-memory Cairo image and writes it out as a PNG. Callers choose tick
 * values, draw axes and data against a plot rectangle, and save at the end; later drawing covers
 * earlier drawing, so the left axis with its grid lines belongs before the data. Text, lines and
 * fills each set their own colour, but the font face is shared state of the context, which is why
 * the title puts the regular face back after using bold.
 */
#include "chart_draw.hpp"

#include <cmath>
#include <cstdio>

namespace levelcheck {
namespace {

constexpr double TICK_SIZE = 13, LABEL_SIZE = 15, TITLE_SIZE = 19;
const Colour INK{0.2, 0.2, 0.2}, FAINT{0.90, 0.90, 0.90}, BORDER{0.70, 0.70, 0.70};

std::string tickLabel(double v, const std::string& unit) {
    char text[32];
    // Whole values lose their decimals: 2 prints as "2", 2.5 as "2.5".
    std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
    return text + unit;
}

// Image y grows downwards, so values are measured up from the bottom edge. With y 40, height 200
// and a scale of 0 to 10, the value 2.5 lands at 240 - 50 = 190. high must differ from low.
double valueY(const Rect& r, double low, double high, double v) { return r.y + r.h - (v - low) / (high - low) * r.h; }

}  // namespace

std::vector<double> niceTicks(double top, int count) {
    // Written as a negation so that NaN takes this way out as well as zero and negative values.
    if (!(top > 0)) return {0, 1};
    const double raw = top / count;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    double step = power;
    // Picks the first step of 1, 2, 5 or 10 times a power of ten that is no smaller than the raw
    // one. For top 37 and count 5, raw is 7.4 and power 1, so step is 10 and the ticks are 0, 10,
    // 20, 30, 40.
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        step = f * power;
        if (step >= raw) break;
    }
    std::vector<double> ticks;
    // Runs until a tick reaches top, so the last tick can serve as the end of the scale. The small
    // tolerance stops a rounding error from adding one more step.
    for (int i = 0; i == 0 || ticks.back() < top - 1e-9; ++i) ticks.push_back(i * step);
    return ticks;
}

Chart::Chart(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)), cr_(cairo_create(surface_)) {
    // A new image surface starts out black, so it is painted white before anything else.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

Chart::~Chart() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Chart::setColour(Colour c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }

// The anchors are fractions of the text: ax 0, 0.5 and 1 put x at its left, middle and right; ay 0
// puts y at the top of the capitals and 1 at the baseline. At size 15 the cap height is 10.8, so
// ay 0.5 sets the baseline 5.4 below y.
void Chart::text(const std::string& s, double x, double y, double ax, double ay, double size, Colour colour) {
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    // Anchor on the cap height rather than the ink so that labels of one row line up.
    const double capHeight = 0.72 * size;
    setColour(colour);
    cairo_move_to(cr_, x - ax * e.x_advance, y + (1 - ay) * capHeight);
    cairo_show_text(cr_, s.c_str());
}

void Chart::title(const std::string& s) {
    const double width = cairo_image_surface_get_width(surface_);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    text(s, width / 2, 22, 0.5, 0.5, TITLE_SIZE, INK);
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

void Chart::frame(const Rect& r, const std::string& name) {
    setColour(BORDER);
    cairo_set_line_width(cr_, 1);
    // The half-pixel shift centres the one-pixel border on a row of pixels; on whole coordinates
    // it would smear over two.
    cairo_rectangle(cr_, std::round(r.x) + 0.5, std::round(r.y) + 0.5, std::round(r.w), std::round(r.h));
    cairo_stroke(cr_);
    // The save and restore confine the turned coordinates to this label, which reads upwards, 62
    // units left of the plot. The caller has to leave that margin.
    cairo_save(cr_);
    cairo_translate(cr_, r.x - 62, r.y + r.h / 2);
    cairo_rotate(cr_, -M_PI / 2);
    text(name, 0, 0, 0.5, 0.5, LABEL_SIZE, INK);
    cairo_restore(cr_);
}

void Chart::leftAxis(const Rect& r, double low, double high, const std::vector<double>& ticks, const std::string& unit,
                     Colour colour) {
    for (double v : ticks) {
        const double y = std::round(valueY(r, low, high, v)) + 0.5;
        // Grid lines stop one unit short of each side to keep clear of the frame.
        line({{r.x + 1, y}, {r.x + r.w - 1, y}}, FAINT, 1);
        line({{r.x - 5, y}, {r.x, y}}, BORDER, 1);
        text(tickLabel(v, unit), r.x - 8, y, 1, 0.5, TICK_SIZE, colour);
    }
}

void Chart::rightAxis(const Rect& r, double low, double high, const std::vector<double>& ticks, const std::string& unit,
                      Colour colour) {
    for (double v : ticks) {
        const double y = std::round(valueY(r, low, high, v)) + 0.5;
        line({{r.x + r.w, y}, {r.x + r.w + 5, y}}, BORDER, 1);
        text(tickLabel(v, unit), r.x + r.w + 8, y, 0, 0.5, TICK_SIZE, colour);
    }
}

// Tick positions are already image x coordinates here, unlike the values given to the other two
// axes.
void Chart::levelAxis(const Rect& r, const std::vector<std::pair<double, std::string>>& ticks, const std::string& name) {
    const double bottom = r.y + r.h;
    for (const auto& [x, label] : ticks) {
        line({{std::round(x) + 0.5, bottom}, {std::round(x) + 0.5, bottom + 5}}, BORDER, 1);
        text(label, x, bottom + 16, 0.5, 0.5, TICK_SIZE, INK);
    }
    text(name, r.x + r.w / 2, bottom + 38, 0.5, 0.5, LABEL_SIZE, INK);
}

void Chart::fillRect(const Rect& r, Colour colour) {
    setColour(colour);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_fill(cr_);
}

void Chart::line(const std::vector<Point>& points, Colour colour, double width) {
    if (points.empty()) return;
    setColour(colour);
    cairo_set_line_width(cr_, width);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr_, points.front().x, points.front().y);
    // Starts again at the first point, so a single point makes a zero-length segment, which the
    // round caps turn into a visible dot.
    for (const auto& p : points) cairo_line_to(cr_, p.x, p.y);
    cairo_stroke(cr_);
}

void Chart::dot(double x, double y, double radius, Colour colour) {
    setColour(colour);
    cairo_arc(cr_, x, y, radius, 0, 2 * M_PI);
    cairo_fill(cr_);
}

void Chart::legend(const Rect& r, const std::vector<LegendEntry>& entries) {
    // The size must be set before measuring, and must be the one the labels are drawn with.
    cairo_set_font_size(cr_, TICK_SIZE);
    double width = 12;
    for (const auto& e : entries) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, e.label.c_str(), &ext);
        width += 30 + ext.x_advance + 16;
    }
    // Ends flush with the plot's right side, just above it; the 16 taken off is the gap after the
    // last entry. Labels 50 and 70 wide give width 12 + 96 + 116 = 224 and a box of 208.
    const Rect box{r.x + r.w - width + 16, r.y - 23, width - 16, 22};
    double x = box.x;
    const double y = box.y + box.h / 2;
    for (const auto& e : entries) {
        if (e.block) {
            fillRect({x + 4, y - 6, 12, 12}, e.colour);
        } else if (e.dot) {
            dot(x + 10, y, 4.5, e.colour);
        } else {
            line({{x, y}, {x + 20, y}}, e.colour, 2);
        }
        cairo_text_extents_t ext;
        cairo_text_extents(cr_, e.label.c_str(), &ext);
        text(e.label, x + 28, y, 0, 0.5, TICK_SIZE, INK);
        // Must advance by the same amount as the measuring loop, or the entries no longer fit the
        // box.
        x += 30 + ext.x_advance + 16;
    }
}

void Chart::centredNote(const Rect& r, const std::string& s) {
    text(s, r.x + r.w / 2, r.y + r.h / 2, 0.5, 0.5, LABEL_SIZE, {0.5, 0.5, 0.5});
}

std::string Chart::savePng(const std::filesystem::path& path) const {
    // Completes any pending drawing before the pixels are read.
    cairo_surface_flush(surface_);
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) return "cannot write " + path.string() + ": " + cairo_status_to_string(status);
    return {};
}

}  // namespace levelcheck
