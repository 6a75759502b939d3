#pragma once

// report.png: clear rate, stars and effort per level in three panels over one level axis.

#include <filesystem>
#include <string>
#include <vector>

#include "aggregate.hpp"

namespace levelcheck {

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
};

/// Where the chart puts things, shared by the drawing and by whoever reads pixels back.
struct ChartLayout {
    int width = 1400, height = 700;
    int firstLevel = 1, lastLevel = 200;
    Rect clearPanel, starsPanel, effortPanel;

    /// The x of the middle of `level`'s slot.
    double levelX(int level) const;
    /// The width of one level's slot.
    double slot() const;
};

/// The layout for levels `first`..`last` (widened to at least 20 levels so that bars stay slim).
ChartLayout chartLayout(int first, int last);

/// Draws the chart of `summary` with `title` and writes it as a PNG; returns an error line, empty on
/// success. A summary without levels still gives a chart that says so.
std::string writeChart(const Summary& summary, const std::string& title, const std::filesystem::path& path);

/// Draws the profiles side by side, band by band of levels: the clear rate (with the hangs marked
/// under it) and the stars of the clears; returns an error line, empty on success.
std::string writeProfileChart(const std::vector<Summary>& profiles, const std::string& title, const std::filesystem::path& path);

}  // namespace levelcheck
