#pragma once

// Surfaces, paths and PNG output shared by the stage art.

#include <cairo.h>

#include <filesystem>
#include <string>

#include "appdata/geometry/polygon.hpp"

namespace artgen {

/// An ARGB (or A8 for masks) cairo surface with its context; frees both.
class Canvas {
public:
    Canvas(int width, int height, cairo_format_t format = CAIRO_FORMAT_ARGB32);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

/// Writes images under one root and counts what failed, so that one bad file does not stop the rest.
class Output {
public:
    explicit Output(std::filesystem::path root) : root_(std::move(root)) {}

    /// Writes `canvas` as the PNG `relative` under the root (folders made as needed) and prints
    /// "relative WxH"; a failure is printed on stderr and counted.
    void png(const std::string& relative, const Canvas& canvas);

    int failures() const { return failures_; }
    int written() const { return written_; }

private:
    std::filesystem::path root_;
    int failures_ = 0, written_ = 0;
};

/// Adds `points` to the path as a closed outline with every corner rounded by up to `radius` (less where
/// an edge is too short).
void roundedPolygonPath(cairo_t* cr, const appdata::geometry::Polygon& points, double radius);

/// Adds `points` to the path as a closed polygon.
void polygonPath(cairo_t* cr, const appdata::geometry::Polygon& points);

/// A small deterministic random source for textures, so the art is the same at every build.
class Noise {
public:
    explicit Noise(unsigned seed) : state_(seed * 2654435761u + 1) {}
    /// Uniform in [lo, hi).
    double uniform(double lo, double hi);

private:
    unsigned state_;
};

}  // namespace artgen
