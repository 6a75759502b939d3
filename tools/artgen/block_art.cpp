/*
 * Paints the blocks of the geometry data with cairo and writes each as a colour picture plus a
 * greyscale mask taken from the picture's own alpha. drawBlock moves the origin to the block's
 * centre and picks a painter by the outline's look, so the painters work in coordinates around (0,
 * 0). Both entry points go through it: one fills a new canvas per outline, the other scales a
 * single block into a context that belongs to its caller. The mask has to be copied before
 * applyOwnMask runs, because that step squares the coverage held in the picture.
 */
#include "block_art.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/component/block/info.hpp"
#include "appdata/geometry/blocks.hpp"
#include "appdata/geometry/polyomino.hpp"
#include "ui/paint.hpp"

namespace artgen {
namespace {

namespace geo = appdata::geometry;
using ui::Rgb;

// The table is built once, on the first call. A tag that is not in it gets a neutral beige, so a
// new colour name still yields a picture.
Rgb tagColour(const std::string& tag) {
    static const std::map<std::string, Rgb> colours = {
        {"darkblue", {0.27, 0.37, 0.66}}, {"orange", {0.98, 0.62, 0.27}}, {"greentea", {0.63, 0.73, 0.40}},
        {"pink", {0.96, 0.60, 0.72}},     {"yellow", {0.99, 0.83, 0.35}}, {"green", {0.40, 0.73, 0.42}},
        {"blue", {0.38, 0.64, 0.93}},     {"red", {0.92, 0.38, 0.36}},    {"purple", {0.64, 0.48, 0.82}},
    };
    const auto it = colours.find(tag);
    return it == colours.end() ? Rgb{0.74, 0.70, 0.64} : it->second;
}

// The block's drawn outline. Chamfered stones are drawn as rounded boxes whose arcs start at the chamfer
// points, so the collision octagon stays inside the art; the pebble keeps its facets.
void silhouettePath(cairo_t* cr, const geo::BlockOutline& o) {
    if (o.look == geo::BlockLook::Bun || o.look == geo::BlockLook::Candy) {
        // The box starts at the origin, which is right because the outline surrounds it; an
        // outline lying wholly to one side would get a box stretched to (0, 0).
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (const auto& p : o.silhouette) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        ui::roundedRect(cr, x0, y0, x1 - x0, y1 - y0, o.cornerRadius);
        return;
    }
    roundedPolygonPath(cr, o.silhouette, o.look == geo::BlockLook::Pebble ? 3 : o.cornerRadius);
}

// Callers count on the path surviving the fill: they clip to it or stroke it next.
void fillGradient(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, double alpha = 1) {
    ui::fillVertical(cr, top, bottom, y0, y1, alpha);
}

// Scatters dots over the whole bounding box, so callers clip to the shape first. The numbers are
// drawn from one stream in a fixed order (x, y, radius, tone, alpha); adding or moving a draw
// changes all the dots after it.
void speckle(cairo_t* cr, const geo::BlockOutline& o, Rgb base, unsigned seed, int count) {
    Noise noise(seed);
    for (int i = 0; i < count; ++i) {
        const double x = noise.uniform(-o.width() / 2, o.width() / 2);
        const double y = noise.uniform(-o.height() / 2, o.height() / 2);
        const double r = noise.uniform(0.8, 2.2);
        // About two dots in five are light, the others dark.
        const bool light = noise.uniform(0, 1) < 0.4;
        ui::setColor(cr, light ? ui::lighter(base, 0.6) : ui::darker(base, 0.35), noise.uniform(0.15, 0.35));
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

// A tappable block: a chunk of painted, carved stone with a raised face and a soft rim.
void drawCarved(cairo_t* cr, const geo::BlockOutline& o, Rgb base) {
    // y points down, so the negative half is the top.
    const double top = -o.height() / 2, bottom = o.height() / 2;
    roundedPolygonPath(cr, o.silhouette, o.cornerRadius);
    fillGradient(cr, ui::darker(base, 0.05), ui::darker(base, 0.28), top, bottom);
    // Drops the silhouette, which would otherwise be filled again together with the face.
    cairo_new_path(cr);

    const geo::Polyomino shape(o.cells, o.cols, o.rows);
    const geo::Polygon face = shape.insetOutline(8);
    cairo_save(cr);
    // Moves the face up and to the left, which leaves more of the dark rim showing below and to
    // the right, as if lit from the upper left.
    cairo_translate(cr, -1.5, -2);
    roundedPolygonPath(cr, face, 6);
    fillGradient(cr, ui::lighter(base, 0.28), ui::lighter(base, 0.02), top, bottom);
    // Keeps speckles and rings off the rim.
    cairo_clip_preserve(cr);
    // The seed depends only on the name's length and the cell count: 6 letters and 4 cells give 6
    // x 97 + 4 = 586, with 4 x 14 = 56 dots. Blocks that agree in both get the same random
    // sequence.
    speckle(cr, o, base, static_cast<unsigned>(o.name.size() * 97 + o.cells.size()), static_cast<int>(o.cells.size()) * 14);
    // A carved ring in every cell keeps the cell count readable at a glance.
    for (const geo::GridCell& c : o.cells) {
        // Turns grid positions into centred ones. With a width of two cells, column 0 lands half a
        // cell left of the middle and column 1 half a cell right.
        const double cx = (c.col + 0.5) * geo::CELL - o.width() / 2, cy = (c.row + 0.5) * geo::CELL - o.height() / 2;
        // cairo_arc draws a line from the current point if there is one; an empty path avoids that
        // stray line.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 11, 0, 2 * M_PI);
        ui::setColor(cr, ui::darker(base, 0.25), 0.35);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Angles run clockwise on screen, so 0.1 to 0.9 of pi is the lower part of the ring. Light
        // caught there, slightly offset, makes the groove look sunk.
        cairo_arc(cr, cx + 0.8, cy + 1.2, 11, M_PI * 0.1, M_PI * 0.9);
        ui::setColor(cr, ui::lighter(base, 0.6), 0.45);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Lifted before the edge is stroked, or the clip would cut off the outer half of the line.
    // This removes a caller's clip too, until the restore below. The rings have used up the path,
    // so the face is built again.
    cairo_reset_clip(cr);
    roundedPolygonPath(cr, face, 6);
    ui::setColor(cr, ui::lighter(base, 0.7), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Built after the restore, so the outline follows the unshifted silhouette.
    roundedPolygonPath(cr, o.silhouette, o.cornerRadius);
    ui::setColor(cr, ui::darker(base, 0.5), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Strokes the current path and consumes it. The line is centred on the path, so half of its width
// falls outside the shape.
void outlinePath(cairo_t* cr, Rgb colour, double width) {
    ui::setColor(cr, colour, 0.95);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A switch: a riveted metal plate with a big red push button.
void drawSwitch(cairo_t* cr, const geo::BlockOutline& o) {
    const Rgb plate{0.70, 0.74, 0.80};
    roundedPolygonPath(cr, o.silhouette, o.cornerRadius);
    // The switch is laid out in fixed units around its centre, not from the outline's size, so a
    // larger plate would need new numbers here.
    fillGradient(cr, ui::lighter(plate, 0.3), ui::darker(plate, 0.2), -36, 36);
    outlinePath(cr, ui::darker(plate, 0.55), 3);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the high bit the row: 0 gives (-24, -24), 1 gives
        // (24, -24), 2 gives (-24, 24) and 3 gives (24, 24).
        const double x = (i % 2 ? 1 : -1) * 24, y = (i / 2 ? 1 : -1) * 24;
        cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
        ui::setColor(cr, ui::darker(plate, 0.35));
        cairo_fill(cr);
        cairo_arc(cr, x - 0.8, y - 0.8, 1.2, 0, 2 * M_PI);
        ui::setColor(cr, ui::palette::white, 0.8);
        cairo_fill(cr);
    }
    // The dark well spans y from -20 to 24 and the cap above it -20 to 18, so 6 units of shadow
    // show below the button and none above.
    cairo_arc(cr, 0, 2, 22, 0, 2 * M_PI);
    ui::setColor(cr, ui::darker(plate, 0.45));
    cairo_fill(cr);
    const Rgb red{0.93, 0.25, 0.25};
    cairo_arc(cr, 0, -1, 19, 0, 2 * M_PI);
    // The inner circle sits up and left of the cap's centre to place the highlight; the outer
    // radius of 20 reaches just past the cap's 19.
    cairo_pattern_t* p = cairo_pattern_create_radial(-6, -8, 2, 0, -1, 20);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.62, 0.58);
    cairo_pattern_add_color_stop_rgb(p, 1, red.r * 0.8, red.g * 0.8, red.b * 0.8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can go while it is still the
    // source.
    cairo_pattern_destroy(p);
    outlinePath(cr, ui::darker(red, 0.5), 2.5);
    // "!" mark: this one does something unexpected.
    ui::setColor(cr, ui::palette::white, 0.95);
    ui::roundedRect(cr, -3.5, -14, 7, 15, 3.5);
    cairo_fill(cr);
    cairo_arc(cr, 0, 7, 3.8, 0, 2 * M_PI);
    cairo_fill(cr);
}

// A sweet bun: round, glazed crust with a salted cherry blossom on top; it cannot be tapped.
void drawBun(cairo_t* cr, const geo::BlockOutline& o) {
    const Rgb crust{0.80, 0.50, 0.24};
    silhouettePath(cr, o);
    cairo_pattern_t* p = cairo_pattern_create_radial(-20, -28, 10, 0, 0, 90);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.96, 0.72, 0.40);
    cairo_pattern_add_color_stop_rgb(p, 1, crust.r * 0.7, crust.g * 0.7, crust.b * 0.7);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip_preserve(cr);
    Noise noise(47);
    // The specks fall in a square of 120 units; the clip trims those beyond the round crust.
    for (int i = 0; i < 60; ++i) {
        const double x = noise.uniform(-60, 60), y = noise.uniform(-60, 60);
        ui::setColor(cr, ui::darker(crust, 0.4), 0.25);
        cairo_arc(cr, x, y, noise.uniform(0.8, 1.6), 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_reset_clip(cr);
    outlinePath(cr, ui::darker(crust, 0.55), 3.5);
    ui::setColor(cr, ui::palette::white, 0.35);
    ui::ellipse(cr, -22, -34, 26, 12);
    cairo_fill(cr);
    // Five-petal blossom pressed into the top.
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and steps by 72 degrees on a circle of radius 10 around (0, -4), so
        // the first petal is centred at (0, -14). The heart below shares that centre.
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        ui::ellipse(cr, 10 * std::cos(a), -4 + 10 * std::sin(a), 7, 7);
        ui::setColor(cr, {0.98, 0.70, 0.78});
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, -4, 4, 0, 2 * M_PI);
    ui::setColor(cr, {0.90, 0.40, 0.50});
    cairo_fill(cr);
}

// A plain grey pebble with a crack.
void drawPebble(cairo_t* cr, const geo::BlockOutline& o) {
    const Rgb grey{0.60, 0.60, 0.63};
    silhouettePath(cr, o);
    cairo_pattern_t* p = cairo_pattern_create_radial(-10, -14, 4, 0, 0, 42);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.84, 0.84, 0.86);
    // Blue is darkened a little less than red and green, which keeps the edge of the stone cool.
    cairo_pattern_add_color_stop_rgb(p, 1, grey.r * 0.72, grey.g * 0.72, grey.b * 0.75);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip_preserve(cr);
    speckle(cr, o, grey, 11, 40);
    cairo_reset_clip(cr);
    outlinePath(cr, ui::darker(grey, 0.55), 3.5);
    // The crack is an open zigzag, stroked without closing it, from near the top to just below the
    // middle.
    cairo_move_to(cr, 8, -30);
    cairo_line_to(cr, 2, -16);
    cairo_line_to(cr, 10, -6);
    cairo_line_to(cr, 4, 6);
    ui::setColor(cr, ui::darker(grey, 0.5), 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Tortoiseshell candy: a translucent amber bar with darker mottling and a shine.
void drawCandy(cairo_t* cr, const geo::BlockOutline& o) {
    const Rgb amber{0.93, 0.62, 0.18};
    silhouettePath(cr, o);
    // The gradient follows the outline's height, while the mottling and the shine use fixed
    // positions meant for a tall, narrow bar.
    fillGradient(cr, {1.0, 0.82, 0.42}, ui::darker(amber, 0.2), -o.height() / 2, o.height() / 2);
    cairo_clip_preserve(cr);
    Noise noise(5);
    for (int i = 0; i < 9; ++i) {
        ui::ellipse(cr, noise.uniform(-30, 30), noise.uniform(-100, 100), noise.uniform(8, 18), noise.uniform(6, 14));
        ui::setColor(cr, {0.55, 0.28, 0.08}, noise.uniform(0.25, 0.45));
        cairo_fill(cr);
    }
    cairo_reset_clip(cr);
    outlinePath(cr, {0.55, 0.30, 0.10}, 3.5);
    // The shine covers x from -22 to -13 and y from -92 to 58, so it hugs the left side and stops
    // short of the lower end.
    ui::roundedRect(cr, -22, -92, 9, 150, 4.5);
    ui::setColor(cr, ui::palette::white, 0.5);
    cairo_fill(cr);
}

// A block's mask is its own coverage, so the art is written with the cut already made (alpha
// times coverage, nothing under half a level, as the engine cuts): the game then draws the
// picture as it is and keeps the mask for hit tests only, with no composite per screen size.
void applyOwnMask(cairo_surface_t* s) {
    // Pending drawing has to reach memory before the pixels are read directly, and cairo must be
    // told of the changes afterwards.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
        // The stride is in bytes and may include padding, so rows are found through it and not
        // through the width. The 32-bit view requires an ARGB32 surface.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < cairo_image_surface_get_width(s); ++x) {
            const std::uint32_t px = row[x];
            const double k = (px >> 24) / 255.0;
            // Alpha 11 gives 121 / 255 = 0.47 and is cleared; alpha 12 gives 0.56 and stays as 1.
            if ((px >> 24) * k < 0.5) {
                row[x] = 0;
                continue;
            }
            // Premultiplied channels scale with the alpha.
            std::uint32_t out = 0;
            // The last round, shift 24, scales the alpha itself. For alpha 128 and a channel of
            // 100, k is 0.502 and the results are 64 and 50. Opaque pixels keep their values.
            for (int shift = 0; shift < 32; shift += 8)
                out |= static_cast<std::uint32_t>(std::lround(((px >> shift) & 0xff) * k)) << shift;
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(s);
}

// Leaves the origin moved, so callers use a fresh canvas or wrap the call in save and restore.
// Only the carved look uses base.
void drawBlock(cairo_t* cr, const geo::BlockOutline& o, Rgb base) {
    cairo_translate(cr, o.width() / 2, o.height() / 2);
    switch (o.look) {
        case geo::BlockLook::Carved: drawCarved(cr, o, base); break;
        case geo::BlockLook::Switch: drawSwitch(cr, o); break;
        case geo::BlockLook::Bun: drawBun(cr, o); break;
        case geo::BlockLook::Pebble: drawPebble(cr, o); break;
        case geo::BlockLook::Candy: drawCandy(cr, o); break;
    }
}

}  // namespace

void drawBlockCentred(cairo_t* cr, const std::string& name, double size) {
    namespace info = app::component::block::info;
    const geo::BlockOutline* o = geo::blockOutline(name);
    const auto* kind = info::byName(name);
    if (!o || !kind) return;
    // One factor for both directions keeps the proportions: a block of 120 x 80 at size 60 gets k
    // = 0.5 and becomes 60 x 40.
    const double k = size / std::max(o->width(), o->height());
    cairo_save(cr);
    cairo_scale(cr, k, k);
    // Cancels the shift by half the size that drawBlock makes, so the block's centre ends up on
    // the caller's origin.
    cairo_translate(cr, -o->width() / 2, -o->height() / 2);
    drawBlock(cr, *o, tagColour(kind->color));
    cairo_restore(cr);
}

void drawBlockArt(Output& out) {
    namespace info = app::component::block::info;
    for (const geo::BlockOutline& o : geo::blockOutlines()) {
        const int w = static_cast<int>(o.width()), h = static_cast<int>(o.height());
        Canvas art(w, h);
        drawBlock(art.cr(), o, tagColour(info::byName(o.name)->color));
        // The mask is the art's coverage: cairo writes an A8 surface as a greyscale PNG.
        Canvas grey(w, h, CAIRO_FORMAT_A8);
        cairo_set_source_surface(grey.cr(), art.surface(), 0, 0);
        // SOURCE replaces the pixels instead of blending; an A8 target keeps just the alpha.
        cairo_set_operator(grey.cr(), CAIRO_OPERATOR_SOURCE);
        cairo_paint(grey.cr());
        out.png("images/tafu/block/" + o.name + "-mask2.png", grey);
        applyOwnMask(art.surface());
        out.png("images/tafu/block/" + o.name + ".png", art);
    }
}

}  // namespace artgen
