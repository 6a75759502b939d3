/*
 * Owns the cairo surfaces the art is drawn on, builds closed outlines, supplies repeatable
 * pseudo-random numbers and saves pictures as PNG. A Canvas is painted through its context and
 * then handed to Output::png, which flushes and writes it and keeps the totals. The path helpers
 * only add to the current path; filling or stroking is left to the caller.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace artgen {

Canvas::Canvas(int width, int height, cairo_format_t format)
    : width_(width), height_(height), surface_(cairo_image_surface_create(format, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Output::png(const std::string& relative, const Canvas& canvas) {
    const std::filesystem::path path = root_ / relative;
    std::error_code ec;
    // The error is checked together with the write result, so a picture that fails at both steps
    // counts once.
    std::filesystem::create_directories(path.parent_path(), ec);
    cairo_surface_flush(canvas.surface());
    const cairo_status_t status = cairo_surface_write_to_png(canvas.surface(), path.c_str());
    if (ec || status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(),
                     ec ? ec.message().c_str() : cairo_status_to_string(status));
        ++failures_;
        return;
    }
    ++written_;
    std::printf("%s %dx%d\n", relative.c_str(), canvas.width(), canvas.height());
}

void polygonPath(cairo_t* cr, const appdata::geometry::Polygon& points) {
    cairo_new_sub_path(cr);
    for (const auto& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

void roundedPolygonPath(cairo_t* cr, const appdata::geometry::Polygon& points, double radius) {
    const size_t n = points.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        // Indices wrap round, so the first and last points are neighbours.
        const auto& prev = points[(i + n - 1) % n];
        const auto& at = points[i];
        const auto& next = points[(i + 1) % n];
        const double lp = std::hypot(prev.x - at.x, prev.y - at.y);
        const double ln = std::hypot(next.x - at.x, next.y - at.y);
        // Half an edge is the most a corner may take, so two arcs on one edge cannot overlap: an
        // edge of 10 with radius 8 gives 5.
        const double r = std::min({radius, lp / 2, ln / 2});
        const double ax = at.x + (prev.x - at.x) * r / lp, ay = at.y + (prev.y - at.y) * r / lp;
        const double bx = at.x + (next.x - at.x) * r / ln, by = at.y + (next.y - at.y) * r / ln;
        cairo_line_to(cr, ax, ay);
        // Control points at 55 % towards the corner give a near-circular quarter for right angles.
        const double k = 0.55;
        cairo_curve_to(cr, ax + (at.x - ax) * k, ay + (at.y - ay) * k, bx + (at.x - bx) * k, by + (at.y - by) * k, bx, by);
    }
    cairo_close_path(cr);
}

double Noise::uniform(double lo, double hi) {
    // Each shift mixes the result of the one before, so their order matters. A state of zero would
    // stay zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * (state_ % 1000003) / 1000003.0;
}

}  // namespace artgen
