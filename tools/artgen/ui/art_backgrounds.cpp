#include "art.hpp"

#include <array>
#include <cmath>

#include "block_art.hpp"

namespace artgen::ui {
namespace {

// Deterministic scatter so that every build draws the same picture.
double hash01(int i, int salt) {
    unsigned x = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return (x & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

void fillCanvas(cairo_t* cr, double w, double h, const std::array<Rgb, 3>& stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    for (int i = 0; i < 3; ++i)
        cairo_pattern_add_color_stop_rgb(p, i / 2.0, stops[i].r, stops[i].g, stops[i].b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A puffy cloud of overlapping discs, flat-bottomed, painted as one shape at `alpha`.
void puff(cairo_t* cr, double cx, double cy, double size, double alpha) {
    cairo_push_group(cr);
    const std::array<std::array<double, 3>, 5> discs = {{
        {-0.55, 0.05, 0.32}, {-0.2, -0.18, 0.42}, {0.22, -0.1, 0.36}, {0.55, 0.08, 0.28}, {0.0, 0.12, 0.34}}};
    for (const auto& d : discs) ellipse(cr, cx + d[0] * size, cy + d[1] * size, d[2] * size, d[2] * size);
    setColor(cr, palette::white);
    cairo_fill(cr);
    // shaded from below, so the cloud has a soft belly
    cairo_pattern_t* belly = cairo_pattern_create_linear(0, cy - size * 0.3, 0, cy + size * 0.45);
    cairo_pattern_add_color_stop_rgba(belly, 0, 0.84, 0.9, 0.99, 0);
    cairo_pattern_add_color_stop_rgba(belly, 1, 0.84, 0.9, 0.99, 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(cr, belly);
    cairo_paint(cr);
    cairo_pattern_destroy(belly);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void dots(cairo_t* cr, double w, double h, int count, int salt, Rgb colour, double alpha, double maxR) {
    for (int i = 0; i < count; ++i) {
        const double x = hash01(i, salt) * w, y = hash01(i, salt + 1) * h;
        const double r = maxR * (0.4 + 0.6 * hash01(i, salt + 2));
        if (i % 3 == 0) {
            starPath(cr, x, y, r * 1.6, r * 0.5, 4);
        } else {
            ellipse(cr, x, y, r, r);
        }
        setColor(cr, colour, alpha);
        cairo_fill(cr);
    }
}

// One of the stage's own stone blocks, turned by `tilt`, `s` pixels across its larger side.
void tumblingBlock(cairo_t* cr, double x, double y, double s, double tilt, const char* kind) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    drawBlockCentred(cr, kind, s);
    cairo_restore(cr);
}

// Lets a face drawer paint into a square box of the current canvas.
void faceAt(cairo_t* cr, double cx, double cy, double size, Face face, bool dizzy = false) {
    cairo_save(cr);
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    drawFace(cr, size, size, face, dizzy);
    cairo_restore(cr);
}

}  // namespace

void drawStageBackground(cairo_t* cr, double w, double h) {
    fillCanvas(cr, w, h, {Rgb{0.60, 0.80, 0.96}, Rgb{0.82, 0.92, 0.98}, Rgb{1.0, 0.94, 0.84}});
    // soft light from above
    cairo_pattern_t* glow = cairo_pattern_create_radial(w * 0.7, -h * 0.05, 0, w * 0.7, -h * 0.05, h * 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.9, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    dots(cr, w, h, 60, 7, palette::white, 0.35, w * 0.008);
    puff(cr, w * 0.16, h * 0.12, w * 0.34, 0.7);
    puff(cr, w * 0.86, h * 0.27, w * 0.3, 0.6);
    puff(cr, w * 0.06, h * 0.5, w * 0.24, 0.45);
    puff(cr, w * 0.94, h * 0.66, w * 0.26, 0.4);
    puff(cr, w * 0.25, h * 0.88, w * 0.3, 0.4);
    puff(cr, w * 0.8, h * 0.96, w * 0.36, 0.4);
}

void drawFailureBackground(cairo_t* cr, double w, double h) {
    fillCanvas(cr, w, h, {Rgb{0.52, 0.52, 0.78}, Rgb{0.80, 0.70, 0.86}, Rgb{1.0, 0.84, 0.74}});
    dots(cr, w, h * 0.6, 50, 31, palette::white, 0.45, w * 0.007);
    puff(cr, w * 0.14, h * 0.2, w * 0.3, 0.5);
    puff(cr, w * 0.88, h * 0.36, w * 0.28, 0.45);
    puff(cr, w * 0.2, h * 0.9, w * 0.4, 0.55);
    puff(cr, w * 0.82, h * 0.97, w * 0.4, 0.55);

    // The 320 × 480 content area starts at (106, 88) and is drawn at two pixels a unit.
    const double u = 2.0, ox = (w - 640) / 2, oy = (h - 960) / 2;
    TextStyle title;
    title.size = 92;
    title.fill = palette::coral;
    title.inner = palette::white;
    title.innerWidth = 0.1;
    title.outer = palette::outline;
    title.outerWidth = 0.05;
    title.weight = 0.09;
    drawText(cr, "おちちゃった…", title, ox + 160 * u, oy + 112 * u, 300 * u);

    // the hero tumbling down among its blocks
    tumblingBlock(cr, ox + 70 * u, oy + 205 * u, 50 * u, -0.4, "block2x2");
    tumblingBlock(cr, ox + 255 * u, oy + 190 * u, 48 * u, 0.5, "block3");
    tumblingBlock(cr, ox + 240 * u, oy + 320 * u, 40 * u, -0.3, "block2");
    tumblingBlock(cr, ox + 85 * u, oy + 330 * u, 30 * u, 0.25, "block");
    faceAt(cr, ox + 160 * u, oy + 262 * u, 150 * u, Face::Mipo, true);
    for (int i = 0; i < 3; ++i) {  // dizzy stars circling the head
        const double a = -M_PI / 2 + (i - 1) * 0.9;
        starPath(cr, ox + (160 + 80 * std::cos(a)) * u, oy + (250 + 78 * std::sin(a)) * u, 11 * u, 4.5 * u, 5);
        fillAndOutline(cr, palette::yellow, 1.6 * u);
    }
}

void drawCloud(cairo_t* cr, double w, double h) {
    // A band of cloud behind the header: bumpy along its lower edge, flat enough above to meet the top.
    cairo_push_group(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.5);
    const int bumps = 7;
    for (int i = 0; i <= bumps; ++i) {
        const double x = w * i / bumps;
        const double r = h * (0.26 + 0.06 * ((i * 5) % 3));
        ellipse(cr, x, h * 0.62 - r * 0.4, r * 1.15, r);
    }
    for (int i = 0; i < bumps; ++i) {
        const double x = w * (i + 0.5) / bumps;
        ellipse(cr, x, h * 0.2, h * 0.28, h * 0.2);
    }
    setColor(cr, palette::white);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // shade the lower bumps a little so the edge reads against the sky
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, h * 0.45, 0, h);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.80, 0.87, 0.97, 0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.80, 0.87, 0.97, 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

void drawSharePicture(cairo_t* cr, double w, double h) {
    fillCanvas(cr, w, h, {Rgb{0.62, 0.82, 0.97}, Rgb{0.86, 0.94, 0.99}, Rgb{1.0, 0.93, 0.82}});
    dots(cr, w, h, 30, 51, palette::white, 0.5, w * 0.01);
    puff(cr, w * 0.12, h * 0.5, w * 0.28, 0.7);
    puff(cr, w * 0.9, h * 0.44, w * 0.26, 0.7);
    // the upper part carries the level and "clear" labels laid over it in the game
    roundedRect(cr, w * 0.06, h * 0.04, w * 0.88, h * 0.38, w * 0.06);
    setColor(cr, palette::paper, 0.75);
    cairo_fill(cr);
    // the four heroes standing on a row of blocks
    const std::array<Face, 4> faces = {Face::Mipo, Face::Risu, Face::Arai, Face::Neko};
    for (int i = 0; i < 4; ++i) {
        const double cx = w * (0.16 + 0.227 * i);
        tumblingBlock(cr, cx, h * 0.8, w * 0.2, (i % 2 ? 0.04 : -0.04), "block");
        faceAt(cr, cx, h * 0.6, w * 0.22, faces[i]);
    }
    TextStyle t;
    t.size = h * 0.075;
    t.fill = palette::orange;
    t.inner = palette::white;
    t.innerWidth = 0.12;
    t.outer = palette::outline;
    t.outerWidth = 0.06;
    drawText(cr, "みぽみぽたふたふ", t, w / 2, h * 0.945, w * 0.8);
}

void drawShareMask(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, Rgb{0, 0, 0});
    cairo_fill(cr);
    const double border = 4;  // masks keep a black rim so that nothing outside them shows
    roundedRect(cr, border, border, w - 2 * border, h - 2 * border, w * 0.08);
    setColor(cr, palette::white);
    cairo_fill(cr);
}

void drawWebBar(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, palette::cream, mix(palette::cream, palette::orange, 0.35), 0, h);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.06);
    setColor(cr, palette::outline, 0.8);
    cairo_fill(cr);
    dots(cr, w, h, 18, 71, palette::white, 0.5, h * 0.06);
}

}  // namespace artgen::ui
