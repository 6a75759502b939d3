/*
 * Assembles the drawn images into one large picture with the physics outlines on top, so that art
 * and collision shapes can be compared by eye. writeHeroSheet lays out two rows of heroes, a row
 * of blocks and the hill, then writes the PNG. Images come from loadImage and outlines from the
 * appdata shape sets, each scaled on its own path to the same sheet position. An image that cannot
 * be loaded is left out while its outlines are still drawn, and does not make the result false.
 */
#include "hero_sheet.hpp"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "appdata/arai2.hpp"
#include "appdata/bed3.hpp"
#include "appdata/block.hpp"
#include "appdata/geometry/heroes.hpp"
#include "appdata/mipoC.hpp"
#include "appdata/neko.hpp"
#include "appdata/risu.hpp"
#include "canvas.hpp"
#include "image_load.hpp"

namespace artgen {
namespace {

namespace geo = appdata::geometry;

constexpr double ZOOM = 3;  // sheet pixels per content unit
constexpr int PANEL_W = 420, PANEL_H = 640;

// Shapes come back already sized for `scale`, so callers multiply them by the sheet zoom alone.
// Hero 1 takes the default.
geo::ShapeSet shapesOf(int hero, double scale) {
    switch (hero) {
        case 2: return appdata::risu::physicsData(scale);
        case 3: return appdata::arai2::physicsData(scale);
        case 4: return appdata::neko::physicsData(scale);
        default: return appdata::mipoC::physicsData(scale);
    }
}

void caption(cairo_t* cr, const std::string& text, double x, double y) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Sans Bold 11");
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

// Draws one image (or one frame of a sheet) centred on (cx, cy) at `scale` sheet pixels per art pixel.
void drawImage(cairo_t* cr, cairo_surface_t* img, int frameW, int frameH, int frame, double cx, double cy, double scale) {
    // A failed load may be passed straight in; the surface stays the caller's to destroy.
    if (!img) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, -frameW / 2.0, -frameH / 2.0, frameW, frameH);
    cairo_clip(cr);
    // Shifts the whole sheet left so that the wanted frame falls inside the clip. For frame 2 of
    // width 200 the sheet starts at -500, which puts its columns 400 to 600 at -100 to 100.
    cairo_set_source_surface(cr, img, -frameW / 2.0 - frame * frameW, -frameH / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawFixtures(cairo_t* cr, const std::vector<eng::FixtureDef>& fixtures, double cx, double cy) {
    for (const eng::FixtureDef& f : fixtures) {
        // Drops the current point left by the previous polygon, so the first cairo_line_to starts
        // a new outline instead of joining the two.
        cairo_new_sub_path(cr);
        for (const auto& [x, y] : f.shape) cairo_line_to(cr, cx + x * ZOOM, cy + y * ZOOM);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 0.85, 0, 0.1, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawHero(cairo_t* cr, const std::filesystem::path& dir, const geo::HeroFigure& hero, double s, double ox, double oy) {
    // Part and joint positions are stated for scale 0.5, so s = 0.25 gives k = 0.5. A part at x =
    // 40 then lands 40 * 0.5 * 3 = 60 sheet pixels from the origin.
    const double k = s / 0.5;
    const geo::ShapeSet shapes = shapesOf(hero.id, s);
    for (const geo::HeroPart& p : hero.parts) {
        cairo_surface_t* img = loadImage(dir / p.image);
        // The head sheet of hero 2 has its normal face last, at index 2, where the others have it
        // first.
        const int frame = (hero.id == 2 && p.role == "head") ? 2 : 0;
        const double cx = ox + p.x * k * ZOOM, cy = oy + p.y * k * ZOOM;
        drawImage(cr, img, p.width, p.height, frame, cx, cy, s * ZOOM);
        if (img) cairo_surface_destroy(img);
    }
    // A second pass over the parts, so that no later image covers an outline.
    for (const geo::HeroPart& p : hero.parts)
        drawFixtures(cr, shapes.get(p.shapeName), ox + p.x * k * ZOOM, oy + p.y * k * ZOOM);
    for (const geo::HeroJoint& j : hero.joints) {
        // Some joints keep their x at every scale; y is scaled in either case.
        const double x = j.xUnscaled ? j.x : j.x * k;
        cairo_arc(cr, ox + x * ZOOM, oy + j.y * k * ZOOM, 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.1, 0.3, 1, 0.9);
        cairo_fill(cr);
    }
    // to_string gives six decimals, and five characters keep "0.250" or "0.375".
    caption(cr, hero.name + "  s=" + std::to_string(s).substr(0, 5), ox - PANEL_W / 2.0 + 10, oy - PANEL_H * 0.70);
}

void drawBlockSample(cairo_t* cr, const std::filesystem::path& dir, const std::string& name, double imageScale,
                     double cx, double cy) {
    // The outlines stay at scale 0.5 whatever `imageScale` is, so an image drawn at 0.53 reaches
    // slightly past a shape made for 0.5.
    const geo::ShapeSet shapes = appdata::block::physicsData(0.5);
    cairo_surface_t* img = loadImage(dir / ("images/tafu/block/" + name + ".png"));
    if (img) {
        drawImage(cr, img, cairo_image_surface_get_width(img), cairo_image_surface_get_height(img), 0, cx, cy,
                  imageScale * ZOOM);
        cairo_surface_destroy(img);
    }
    drawFixtures(cr, shapes.get(name), cx, cy);
    caption(cr, name, cx - 60, cy + 130);
}

}  // namespace

bool writeHeroSheet(const std::filesystem::path& dir, const std::filesystem::path& file) {
    const auto& heroes = geo::heroFigures();
    const int width = PANEL_W * static_cast<int>(heroes.size());
    // Two hero rows, then 360 pixels for the blocks and 420 for the hill.
    Canvas sheet(width, PANEL_H * 2 + 360 + 420);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.96, 0.95, 0.90);
    cairo_paint(cr);
    const double scales[2] = {0.25, 0.375};
    for (int row = 0; row < 2; ++row)
        for (size_t i = 0; i < heroes.size(); ++i)
            drawHero(cr, dir, heroes[i], scales[row], PANEL_W * (i + 0.5), PANEL_H * (row + 0.74));
    const std::vector<std::pair<std::string, double>> blocks = {
        {"block", 0.53}, {"block3x2k", 0.53}, {"switch", 0.52}, {"anpan", 0.52}, {"stone", 0.52}, {"bekko", 0.52}};
    const double blockY = PANEL_H * 2 + 170;
    // Spreads the samples evenly with 150 pixels of margin at both ends. Four heroes make the
    // sheet 1680 wide, so the six blocks stand 276 apart, from 150 to 1530.
    for (size_t i = 0; i < blocks.size(); ++i)
        drawBlockSample(cr, dir, blocks[i].first, blocks[i].second, 150 + i * (width - 300) / (blocks.size() - 1.0), blockY);
    cairo_surface_t* hill = loadImage(dir / "images/tafu/hill.png");
    // The hill has its own smaller zoom in place of ZOOM. Its image is drawn at 0.5 * 1.5 = 0.75,
    // and outline points at scale 0.5 are multiplied by 1.5 to match.
    const double hillX = width / 2.0, hillY = PANEL_H * 2 + 360 + 200, hillZoom = 1.5;
    if (hill) {
        drawImage(cr, hill, cairo_image_surface_get_width(hill), cairo_image_surface_get_height(hill), 0, hillX, hillY,
                  0.5 * hillZoom);
        cairo_surface_destroy(hill);
    }
    for (const eng::FixtureDef& f : appdata::bed3::physicsData(0.5).get("hill")) {
        cairo_new_sub_path(cr);
        for (const auto& [x, y] : f.shape) cairo_line_to(cr, hillX + x * hillZoom, hillY + y * hillZoom);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 0.85, 0, 0.1, 0.9);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_surface_flush(sheet.surface());
    if (cairo_surface_write_to_png(sheet.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
        return false;
    }
    std::printf("%s written\n", file.c_str());
    return true;
}

}  // namespace artgen
