/*
 * Draws the charts and saves them as PNG: one for a single summary, with three stacked panels over
 * a shared level axis, and one that compares player profiles band by band in two panels. Both
 * begin with a layout that fixes the level range and the panel rectangles, and take x positions
 * from it, so marks and ticks line up from panel to panel. Frames and value axes go down before
 * the data and legends after it. Saving comes last, and its error text is what the caller
 * receives.
 */
#include "report_png.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "chart_draw.hpp"

namespace levelcheck {
namespace {

constexpr double LEFT = 90, RIGHT = 90, TOP = 56, BOTTOM = 58, GAP = 26;
// Keeps the bars of a short run from growing absurdly wide: a run of one level still shares the
// axis with 19 empty slots.
constexpr int MIN_LEVELS = 20;

const Colour GREEN{0.30, 0.69, 0.31}, AMBER{0.95, 0.63, 0.19}, RED{0.85, 0.33, 0.31};
const Colour BLUE{0.16, 0.42, 0.78}, ORANGE{0.90, 0.45, 0.10}, GREY{0.55, 0.55, 0.55}, GOLD{0.85, 0.62, 0.05};
const Colour DARK{0.25, 0.25, 0.25};

Colour rateColour(const LevelStats& l) {
    // A level whose every run broke says nothing of its difficulty; it is marked apart.
    if (!l.starsMedian) return DARK;
    // Comparing 2 * k with n avoids rounding: 3 of 6 is amber (6 >= 6), 2 of 5 is red (4 < 5).
    const int k = l.cleared, n = l.runs;
    if (k == n) return GREEN;
    return 2 * k >= n ? AMBER : RED;
}

void drawClearPanel(Chart& chart, const ChartLayout& layout, const Summary& s) {
    const Rect& r = layout.clearPanel;
    chart.frame(r, "clear rate");
    chart.leftAxis(r, 0, 100, {0, 25, 50, 75, 100}, "%");
    // Leaves a fifth of each slot as a gap, but keeps a bar at least one unit wide when there are
    // many levels.
    const double barWidth = std::max(1.0, layout.slot() * 0.8);
    for (const auto& l : s.levels) {
        const double rate = l.runs ? double(l.cleared) / l.runs : 0;
        // A level cleared on no seed would be an invisible bar; a stub below the axis marks it.
        const double h = rate > 0 ? rate * r.h : -4;
        // y grows downwards. A positive height starts that far above the axis and ends on it; the
        // stub's -4 starts on the axis and reaches 4 units below.
        chart.fillRect({layout.levelX(l.level) - barWidth / 2, r.y + r.h - std::max(h, 0.0), barWidth, std::abs(h)},
                       rateColour(l));
    }
    chart.legend(r, {{"every seed", GREEN, false, true}, {"at least half", AMBER, false, true},
                     {"fewer than half", RED, false, true}, {"no play (broken)", DARK, false, true}});
}

void drawStarsPanel(Chart& chart, const ChartLayout& layout, const Summary& s) {
    const Rect& r = layout.starsPanel;
    chart.frame(r, "stars");
    // The scale runs from -0.3 to 3.3, a span of 3.6, so dots at 0 and 3 stars stay clear of the
    // frame. It must match the range given to the axis below.
    const auto y = [&](double stars) { return r.y + r.h - (stars + 0.3) / 3.6 * r.h; };
    chart.leftAxis(r, -0.3, 3.3, {0, 1, 2, 3}, "");
    const double radius = std::clamp(layout.slot() * 0.45, 1.5, 4.0);
    for (const auto& l : s.levels) {
        if (!l.starsMedian) continue;
        const double x = layout.levelX(l.level);
        // The range goes first so that the median dot lies on top of it.
        chart.line({{x, y(*l.starsMin)}, {x, y(*l.starsMax)}}, GREY, 1.5);
        chart.dot(x, y(*l.starsMedian), radius, GOLD);
    }
    chart.legend(r, {{"median", GOLD, true}, {"min - max", GREY, false}});
}

/// Polylines of `value` per level, broken where a level has no figure.
std::vector<std::vector<Point>> series(const ChartLayout& layout, const Summary& s,
                                       const std::function<std::optional<double>(const LevelStats&)>& value,
                                       const std::function<double(double)>& toY) {
    // Levels 1, 2 and 4 give two lines, one through 1 and 2 and one holding only 4. A level
    // without a figure starts a new line and resets `previous` to 0, which stands for no point to
    // join to. Missing figures can leave empty lines in the result, so drawing must cope with
    // lines of no points or one.
    std::vector<std::vector<Point>> lines(1);
    int previous = 0;
    for (const auto& l : s.levels) {
        const auto v = value(l);
        if (!v || (previous && l.level != previous + 1)) lines.emplace_back();
        if (v) lines.back().push_back({layout.levelX(l.level), toY(*v)});
        previous = v ? l.level : 0;
    }
    return lines;
}

void drawEffortPanel(Chart& chart, const ChartLayout& layout, const Summary& s) {
    const Rect& r = layout.effortPanel;
    chart.frame(r, "effort");
    // Starting at 1 keeps the range above zero when no level has a median, since the scales below
    // divide by the axis top.
    double maxTaps = 1, maxSeconds = 1;
    for (const auto& l : s.levels) {
        maxTaps = std::max(maxTaps, l.medianTaps.value_or(0));
        maxSeconds = std::max(maxSeconds, l.medianGameSeconds.value_or(0));
    }
    const auto tapTicks = niceTicks(maxTaps), secondTicks = niceTicks(maxSeconds);
    // The last tick is the top of the axis, so the curves and the tick labels use the same scale.
    const double tapTop = tapTicks.back(), secondTop = secondTicks.back();
    chart.leftAxis(r, 0, tapTop, tapTicks, "", BLUE);
    chart.rightAxis(r, 0, secondTop, secondTicks, "", ORANGE);
    const auto tapY = [&](double v) { return r.y + r.h - v / tapTop * r.h; };
    const auto secondY = [&](double v) { return r.y + r.h - v / secondTop * r.h; };
    for (const auto& line : series(layout, s, [](const LevelStats& l) { return l.medianTaps; }, tapY))
        chart.line(line, BLUE, 2);
    for (const auto& line : series(layout, s, [](const LevelStats& l) { return l.medianGameSeconds; }, secondY))
        chart.line(line, ORANGE, 2);
    chart.legend(r, {{"median taps (left)", BLUE, false}, {"median game seconds (right)", ORANGE, false}});
}

const Colour PROFILE_COLOURS[] = {BLUE, ORANGE, GREEN, RED, GOLD, DARK};

}  // namespace

std::string writeProfileChart(const std::vector<Summary>& profiles, const std::string& title, const std::filesystem::path& path) {
    // Widens the range from the first band to cover the bands of every profile. Only the front and
    // back are looked at, so the bands must be in ascending order.
    int first = 1, last = BAND_SIZE;
    for (const auto& s : profiles)
        if (!s.bands.empty()) first = std::min(first, s.bands.front().first), last = std::max(last, s.bands.back().last);
    const ChartLayout layout = chartLayout(first, last);
    Chart chart(layout.width, layout.height);
    chart.title(title);
    const Rect& rate = layout.clearPanel;
    // Reaches from the top of the stars panel to the bottom of the effort panel, gap included, as
    // this chart has no effort panel.
    const Rect stars{rate.x, layout.starsPanel.y, rate.w, layout.effortPanel.y + layout.effortPanel.h - layout.starsPanel.y};
    chart.frame(rate, "clear rate by band");
    chart.leftAxis(rate, 0, 100, {0, 25, 50, 75, 100}, "%");
    chart.frame(stars, "stars of the clears");
    chart.leftAxis(stars, 0, 3, {0, 1, 2, 3}, "");
    std::vector<LegendEntry> legend;
    const double bandWidth = layout.slot() * BAND_SIZE;
    // The index picks the colour, which repeats from the seventh profile on, and the height of the
    // hang marks. Marks are 8 high and 10 apart, so those of several profiles in one band stack
    // without overlapping.
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const Colour colour = PROFILE_COLOURS[i % std::size(PROFILE_COLOURS)];
        legend.push_back({profiles[i].profile + " (" + std::to_string(profiles[i].hangs.size()) + " hangs)", colour, false});
        std::vector<Point> rates, starLine;
        for (const auto& b : profiles[i].bands) {
            // Steps back from the centre of the first level to the band's left edge, then forward
            // by half a band to its middle.
            const double x = layout.levelX(b.first) - layout.slot() / 2 + bandWidth / 2;
            const double r = b.runs ? double(b.cleared) / b.runs : 0;
            rates.push_back({x, rate.y + rate.h - r * rate.h});
            chart.dot(x, rates.back().y, 4, colour);
            // A hang is a fault, not a difficulty: each band with any gets a red mark at the bottom.
            if (b.hangs) chart.fillRect({x - 5, rate.y + rate.h - 8.0 - 10.0 * static_cast<double>(i), 10, 8}, RED);
            const int clears = b.clearStars[1] + b.clearStars[2] + b.clearStars[3];
            // Only clears count towards the mean: one clear with 1 star, one with 2 and two with 3
            // give 9 / 4 = 2.25, drawn at three quarters of the height. A band without clears gets
            // no point, as a mean of 0 would be false.
            if (clears) {
                const double mean = (b.clearStars[1] + 2.0 * b.clearStars[2] + 3.0 * b.clearStars[3]) / clears;
                starLine.push_back({x, stars.y + stars.h - mean / 3 * stars.h});
                chart.dot(x, starLine.back().y, 4, colour);
            }
        }
        chart.line(rates, colour, 2);
        chart.line(starLine, colour, 2);
    }
    chart.legend(rate, legend);
    chart.legend(stars, {{"mean stars of the clears in the band", DARK, true}});
    std::vector<std::pair<double, std::string>> ticks;
    // Labels run from `first` in whole bands, so `first` has to be the start of a band.
    for (int level = first; level <= layout.lastLevel; level += BAND_SIZE)
        ticks.push_back({layout.levelX(level) - layout.slot() / 2 + bandWidth / 2, std::to_string(level) + "-" + std::to_string(level + BAND_SIZE - 1)});
    chart.levelAxis(stars, ticks, "levels");
    return chart.savePng(path);
}

double ChartLayout::slot() const { return clearPanel.w / (lastLevel - firstLevel + 1); }

// The half slot puts a level at the centre of its slot; callers subtract it again to get the left
// edge.
double ChartLayout::levelX(int level) const { return clearPanel.x + (level - firstLevel + 0.5) * slot(); }

ChartLayout chartLayout(int first, int last) {
    ChartLayout layout;
    layout.firstLevel = first;
    // Also keeps the last level above the first, so `slot` has no zero to divide by.
    layout.lastLevel = std::max(last, first + MIN_LEVELS - 1);
    const double panelHeight = (layout.height - TOP - BOTTOM - 2 * GAP) / 3;
    const double w = layout.width - LEFT - RIGHT;
    layout.clearPanel = {LEFT, TOP, w, panelHeight};
    layout.starsPanel = {LEFT, TOP + panelHeight + GAP, w, panelHeight};
    layout.effortPanel = {LEFT, TOP + 2 * (panelHeight + GAP), w, panelHeight};
    return layout;
}

std::string writeChart(const Summary& summary, const std::string& title, const std::filesystem::path& path) {
    // Takes the range from the two ends, so the levels must be in ascending order.
    const int first = summary.levels.empty() ? 1 : summary.levels.front().level;
    const int last = summary.levels.empty() ? 200 : summary.levels.back().level;
    const ChartLayout layout = chartLayout(first, last);
    Chart chart(layout.width, layout.height);
    chart.title(title);
    // Faint lines between the bands of 20 levels, under everything else, while bands are wide enough to read.
    const bool showBands = layout.slot() * BAND_SIZE >= 30;
    for (const Rect* r : {&layout.clearPanel, &layout.starsPanel, &layout.effortPanel}) {
        // The first line belongs to the band after the one that holds `first`: with bands of 20, 5
        // gives 0 + 20 + 1 = 21, and the line falls between levels 20 and 21.
        if (showBands)
          for (int level = (first - 1) / BAND_SIZE * BAND_SIZE + BAND_SIZE + 1; level <= layout.lastLevel; level += BAND_SIZE)
            chart.line({{layout.levelX(level) - layout.slot() / 2, r->y}, {layout.levelX(level) - layout.slot() / 2, r->y + r->h}},
                       {0.88, 0.88, 0.88}, 1);
    }
    drawClearPanel(chart, layout, summary);
    drawStarsPanel(chart, layout, summary);
    drawEffortPanel(chart, layout, summary);
    std::vector<std::pair<double, std::string>> ticks;
    // Takes the second tick as the spacing between labels, which holds for ticks that start at 0.
    const int step = niceTicks(layout.lastLevel - layout.firstLevel, 20)[1];
    ticks.push_back({layout.levelX(first), std::to_string(first)});
    // Starts at the first multiple of `step` above `first`, and drops labels that would crowd the
    // one for `first`.
    for (int level = (first / step + 1) * step; level <= layout.lastLevel; level += step)
        if (layout.levelX(level) - layout.levelX(first) > 24) ticks.push_back({layout.levelX(level), std::to_string(level)});
    chart.levelAxis(layout.effortPanel, ticks, "level");
    if (summary.levels.empty()) chart.centredNote(layout.starsPanel, "no level plays");
    return chart.savePng(path);
}

}  // namespace levelcheck
