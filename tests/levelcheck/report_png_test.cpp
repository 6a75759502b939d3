/*
 * Draws the chart of a summary into a PNG, loads the file again with cairo and checks the colour
 * of single pixels. The points to look at come from chartLayout, so the tests follow the chart
 * when its panels move, provided the level range given there is the one that was drawn. Colours
 * are judged by loose ranges, which leaves room to change a shade.
 */
#include "report_png.hpp"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures.hpp"

namespace levelcheck {
namespace {

using testing::play;

// Owns the loaded surface until destruction. Cairo hands back a surface with an error status when
// loading fails, so ok() has to be checked before pixels are read.
struct Pixels {
    explicit Pixels(const std::filesystem::path& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Pixels() { cairo_surface_destroy(surface); }
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    /// 0xRRGGBB at (x, y).
    std::uint32_t at(double x, double y) const {
        // The stride is in bytes and may exceed the width times four, so the row is found before
        // the cast to 32-bit pixels. The point must lie inside the image.
        const auto* row = cairo_image_surface_get_data(surface) + int(y) * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[int(x)] & 0xffffff;
    }
    cairo_surface_t* surface;
};

// A shift binds tighter than &, so each channel is shifted down first and masked after. 0x2ecc71
// splits into 46, 204, 113 and passes; white fails on red and blue.
bool greenish(std::uint32_t c) {
    const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
    return g > 150 && r < 120 && b < 120;
}

bool reddish(std::uint32_t c) {
    const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
    return r > 180 && g < 120 && b < 120;
}

bool dark(std::uint32_t c) { return (c >> 16 & 0xff) < 100 && (c >> 8 & 0xff) < 100 && (c & 0xff) < 100; }

TEST(ReportChart, BarsStandAtTheirLevelsToTheirRates) {
    testing::TempDir dir;
    // Level 1 cleared on both seeds, level 2 on one, level 3 on none, level 4 broke every time; 200
    // levels wide like the game.
    std::vector<Play> records;
    for (std::uint64_t seed : {1, 2}) {
        records.push_back(play({.level = 1, .seed = seed}));
        records.push_back(play({.level = 2, .seed = seed, .outcome = seed == 1 ? "clear" : "fail", .stars = 1}));
        records.push_back(play({.level = 3, .seed = seed, .outcome = "fail", .stars = 0}));
        records.push_back(play({.level = 200, .seed = seed}));
        records.push_back(makeBroken(4, false, seed, "exit status 1", ""));
    }
    const auto path = dir.path() / "report.png";
    ASSERT_EQ(writeChart(aggregate(records, false), "title", path), "");
    const Pixels png(path);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1400);
    EXPECT_EQ(png.height(), 700);

    // Must be the range of the records above, levels 1 to 200, or the sampled columns would miss
    // the bars.
    const ChartLayout layout = chartLayout(1, 200);
    const Rect& bars = layout.clearPanel;
    // Image y grows downwards, so a rate of 0.25 lies three quarters of the way down the panel.
    const auto heightAt = [&](double fraction) { return bars.y + bars.h * (1 - fraction); };
    EXPECT_TRUE(greenish(png.at(layout.levelX(1), heightAt(0.95))));
    EXPECT_TRUE(greenish(png.at(layout.levelX(200), heightAt(0.95))));
    const std::uint32_t halfBar = png.at(layout.levelX(2), heightAt(0.25));
    EXPECT_FALSE(greenish(halfBar));
    EXPECT_NE(halfBar, 0xffffffu);
    EXPECT_EQ(png.at(layout.levelX(2), heightAt(0.6)), 0xffffffu) << "a half-cleared level's bar stops at half";
    EXPECT_EQ(png.at(layout.levelX(3), heightAt(0.25)), 0xffffffu) << "a level cleared on no seed has no bar";
    EXPECT_EQ(png.at(layout.levelX(100), heightAt(0.6)), 0xffffffu) << "no bar for a level without plays";
    // Levels without a clear get a stub under the axis: red when played, dark when every run broke.
    const double stub = bars.y + bars.h + 2;
    EXPECT_TRUE(reddish(png.at(layout.levelX(3), stub)));
    EXPECT_TRUE(dark(png.at(layout.levelX(4), stub)));
    EXPECT_EQ(png.at(layout.levelX(100), stub), 0xffffffu);
}

TEST(ReportChart, AnEmptySummaryStillGivesAChartAndABadPathAnError) {
    testing::TempDir dir;
    EXPECT_EQ(writeChart(Summary{}, "nothing", dir.path() / "empty.png"), "");
    EXPECT_TRUE(Pixels(dir.path() / "empty.png").ok());
    // The folder "missing" was not created, so the file cannot be opened and an error text has to
    // come back.
    EXPECT_NE(writeChart(Summary{}, "nothing", dir.path() / "missing" / "x.png"), "");
}

}  // namespace
}  // namespace levelcheck
