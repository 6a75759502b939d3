#pragma once

// A few drawing operations for plain charts on a white cairo image.

#include <cairo.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "report_png.hpp"

namespace levelcheck {

struct Colour {
    double r = 0, g = 0, b = 0;
};

struct Point {
    double x = 0, y = 0;
};

struct LegendEntry {
    std::string label;
    Colour colour;
    bool dot = false;  ///< a dot rather than a short line
    bool block = false;  ///< a filled square rather than a short line
};

/// Tick values 0, step, 2 step ... up to the first multiple of a round step (1, 2 or 5 times a power
/// of ten) at or above `top`, about `count` of them.
std::vector<double> niceTicks(double top, int count = 5);

class Chart {
public:
    /// A white image of `width` x `height` pixels.
    Chart(int width, int height);
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    /// The title, centred at the top.
    void title(const std::string& text);
    /// A thin border round `r` and `name` written upright along its left side.
    void frame(const Rect& r, const std::string& name);
    /// Tick labels at `ticks` (values from `low` at the bottom to `high` at the top) left of `r`, with
    /// faint grid lines across it.
    void leftAxis(const Rect& r, double low, double high, const std::vector<double>& ticks, const std::string& unit,
                  Colour colour = {0.2, 0.2, 0.2});
    /// The same on the right side, without grid lines.
    void rightAxis(const Rect& r, double low, double high, const std::vector<double>& ticks, const std::string& unit,
                   Colour colour);
    /// Tick labels at the given x positions under `r`, and `name` under them.
    void levelAxis(const Rect& r, const std::vector<std::pair<double, std::string>>& ticks, const std::string& name);
    void fillRect(const Rect& r, Colour colour);
    void line(const std::vector<Point>& points, Colour colour, double width);
    void dot(double x, double y, double radius, Colour colour);
    /// The entries in a row just above the top right corner of `r`.
    void legend(const Rect& r, const std::vector<LegendEntry>& entries);
    /// `text` in grey in the middle of `r`.
    void centredNote(const Rect& r, const std::string& text);
    /// Writes the image; returns an error line, empty on success.
    std::string savePng(const std::filesystem::path& path) const;

private:
    /// Draws `text` with its anchor point at (x, y); `ax`, `ay` from 0 (left, top) to 1 (right, bottom).
    void text(const std::string& text, double x, double y, double ax, double ay, double size, Colour colour);
    void setColour(Colour c);

    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace levelcheck
