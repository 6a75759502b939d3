/*
 * Paints the images of the heroes' parts, a sheet of running drops, and single heads for callers
 * that bring their own cairo context. drawHeroArt hands each part to drawPart, which fills the
 * part's blobs, lays details for that hero over them and gives the canvas to Output. Heads go
 * through paintHead both there and in drawHeroHead, so the two show the same drawing. Part
 * coordinates are relative to the part's centre, so the origin must be moved there before
 * painting. The hero number selects palette, face layout and details separately, and these choices
 * must stay in step.
 */
#include "hero_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "hero_face.hpp"
#include "ui/paint.hpp"

namespace artgen {
namespace {

namespace geo = appdata::geometry;
using ui::Rgb;

// Colours of one hero; tone() picks the fill for a blob, while `line` is kept out of it because it
// is the outline colour.
struct Palette {
    Rgb base, light, dark, accent, line;
    Rgb tone(geo::Tone t) const {
        switch (t) {
            case geo::Tone::Light: return light;
            case geo::Tone::Dark: return dark;
            case geo::Tone::Accent: return accent;
            case geo::Tone::Base: break;
        }
        return base;
    }
};

const Rgb LINE{0.40, 0.25, 0.18};

// Hero 1 has no case of its own and shares the default with any unknown number.
Palette paletteOf(int hero) {
    switch (hero) {
        case 2: return {{0.88, 0.58, 0.32}, {1.0, 0.92, 0.78}, {0.62, 0.38, 0.20}, {0.98, 0.70, 0.72}, LINE};
        case 3: return {{0.64, 0.60, 0.57}, {0.95, 0.93, 0.90}, {0.36, 0.31, 0.29}, {0.98, 0.70, 0.72}, {0.28, 0.22, 0.20}};
        case 4: return {{0.99, 0.78, 0.46}, {1.0, 0.98, 0.95}, {0.86, 0.55, 0.26}, {0.99, 0.66, 0.72}, LINE};
        default: return {{1.0, 0.97, 0.93}, {1.0, 0.88, 0.88}, {0.93, 0.85, 0.80}, {0.98, 0.62, 0.66}, LINE};
    }
}

// Leaves the blob as the current path and paints nothing. Cairo does not save the path with its
// state, so it survives the cairo_restore, and a later stroke keeps an even width because the
// scaling by rx and ry is already undone.
void blobPath(cairo_t* cr, const geo::Blob& b) {
    if (!b.isEllipse) {
        roundedPolygonPath(cr, b.polygon, 5);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, b.cx, b.cy);
    cairo_rotate(cr, b.angle);
    if (b.flat > 0) {
        // Round over the top from one end of the cut to the other; closing the path draws the cut.
        cairo_scale(cr, b.rx, b.ry);
        cairo_new_sub_path(cr);
        // With y pointing down, pi/2 is the bottom, so the cut lies there and `flat` is half the
        // angle it removes. For flat = 0.5 the arc runs from 2.07 to 7.35, leaving out 1 radian.
        cairo_arc(cr, 0, 0, 1, M_PI / 2 + b.flat, 5 * M_PI / 2 - b.flat);
        cairo_close_path(cr);
    } else {
        ui::ellipse(cr, 0, 0, b.rx, b.ry);
    }
    cairo_restore(cr);
}

// The blobs' union with one outline: every blob stroked first, then every blob filled over the strokes, so
// that only the outer half of the outline remains and inner seams disappear.
void drawBlobs(cairo_t* cr, const std::vector<geo::Blob>& blobs, const Palette& pal) {
    for (const geo::Blob& b : blobs) {
        blobPath(cr, b);
        ui::setColor(cr, pal.line);
        // Half of this width lies inside the blob and gets covered by the fills, so 3.5 pixels of
        // outline stay visible.
        cairo_set_line_width(cr, 7);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    for (const geo::Blob& b : blobs) {
        blobPath(cr, b);
        // The larger radius is used because a rotated ellipse may reach that far vertically: cy =
        // 10, rx = 20, ry = 50 gives a gradient from -40 to 60. Polygons use a fixed span around
        // the part's centre.
        const double top = b.isEllipse ? b.cy - std::max(b.rx, b.ry) : -100;
        const double bottom = b.isEllipse ? b.cy + std::max(b.rx, b.ry) : 100;
        const Rgb c = pal.tone(b.tone);
        ui::fillVertical(cr, ui::lighter(c, 0.25), ui::darker(c, 0.06), top, bottom);
        // The path is still there after fillVertical, as drawSweat relies on for its outline;
        // without this it would run into the next blob's path.
        cairo_new_path(cr);
    }
}

// The clip stays in force until the caller restores the state, so call this between cairo_save and
// cairo_restore.
void clipToBlob(cairo_t* cr, const geo::Blob& b) {
    blobPath(cr, b);
    cairo_clip(cr);
}

void fillEllipse(cairo_t* cr, double x, double y, double rx, double ry, Rgb c, double alpha = 1, double angle = 0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    ui::ellipse(cr, 0, 0, rx, ry);
    cairo_restore(cr);
    ui::setColor(cr, c, alpha);
    cairo_fill(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double w) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    ui::setColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Dark bands across a tail blob.
void stripes(cairo_t* cr, const geo::Blob& tail, Rgb c, int count, double width) {
    cairo_save(cr);
    clipToBlob(cr, tail);
    cairo_translate(cr, tail.cx, tail.cy);
    cairo_rotate(cr, tail.angle);
    const double r = std::max(tail.rx, tail.ry);
    for (int i = 0; i < count; ++i) {
        // Divides the long axis into `count` equal steps and puts a band 0.7 of the way into each.
        // With r = 100 and count = 4 the bands sit at -65, -15, 35 and 85.
        const double t = -r + (i + 0.7) * 2 * r / count;
        if (tail.rx >= tail.ry) line(cr, t, -r, t, r, c, width);
        else line(cr, -r, t, r, t, c, width);
    }
    cairo_restore(cr);
}

// Values follow the field order of FaceLayout, and `ink` keeps its default. Hero 3 has cheek
// radius 0, which makes blush() draw nothing.
FaceLayout faceOf(int hero) {
    switch (hero) {
        case 2: return {12, 18, 4.5, 6, 40, 9, 21, 33, 5};
        case 3: return {38, 0, 10, 13, 66, 22, 0, 0, 0};
        case 4: return {34, 14, 10, 14, 62, 18, 56, 44, 13};
        default: return {28, 4, 9, 12, 34, 20, 48, 30, 14};
    }
}

void headExtrasBehindFace(cairo_t* cr, int hero, const Palette& pal) {
    if (hero == 2) {
        // pink inside the ears, dark tufts at their tips
        fillEllipse(cr, -15, -18, 4.5, 8, pal.accent, 0.9, -20 * M_PI / 180);
        fillEllipse(cr, 15, -18, 4.5, 8, pal.accent, 0.9, 20 * M_PI / 180);
        fillEllipse(cr, -20, -33, 3.5, 6, pal.dark, 0.9, -20 * M_PI / 180);
        fillEllipse(cr, 20, -33, 3.5, 6, pal.dark, 0.9, 20 * M_PI / 180);
    } else if (hero == 3) {
        fillEllipse(cr, -66, -74, 13, 16, pal.dark, 0.9, -18 * M_PI / 180);
        fillEllipse(cr, 66, -74, 13, 16, pal.dark, 0.9, 18 * M_PI / 180);
        // The raccoon's mask, with pale brows over it.
        fillEllipse(cr, -40, 2, 34, 22, pal.dark, 1, 14 * M_PI / 180);
        fillEllipse(cr, 40, 2, 34, 22, pal.dark, 1, -14 * M_PI / 180);
        fillEllipse(cr, -38, -30, 22, 8, pal.light, 1, 10 * M_PI / 180);
        fillEllipse(cr, 38, -30, 22, 8, pal.light, 1, -10 * M_PI / 180);
    } else if (hero == 4) {
        cairo_move_to(cr, -76, -34);
        cairo_line_to(cr, -64, -92);
        cairo_line_to(cr, -32, -60);
        cairo_close_path(cr);
        // The second triangle joins the same path, so one fill paints both ears.
        cairo_move_to(cr, 76, -34);
        cairo_line_to(cr, 64, -92);
        cairo_line_to(cr, 32, -60);
        cairo_close_path(cr);
        ui::setColor(cr, pal.accent, 0.85);
        cairo_fill(cr);
        for (int i = -1; i <= 1; ++i) line(cr, i * 16, -56, i * 12, -36, pal.dark, 7);
    }
}

// Noses and whiskers go down before drawFace, so the eyes and mouth end up on top where they
// overlap.
void headExtrasOverFace(cairo_t* cr, int hero, const Palette& pal, Mood mood) {
    const FaceLayout f = faceOf(hero);
    if (hero == 1) {
        fillEllipse(cr, -8, -70, 8, 5, ui::palette::white, 0.8);
    } else if (hero == 2) {
        fillEllipse(cr, 0, 31, 3.5, 2.5, f.ink);
    } else if (hero == 3) {
        fillEllipse(cr, 0, 44, 13, 9, f.ink);
        fillEllipse(cr, -4, 41, 4, 2.5, ui::palette::white, 0.7);
    } else if (hero == 4) {
        cairo_move_to(cr, -8, 44);
        cairo_line_to(cr, 8, 44);
        cairo_line_to(cr, 0, 53);
        cairo_close_path(cr);
        ui::setColor(cr, {0.92, 0.48, 0.55});
        cairo_fill(cr);
        // The whiskers fan out: they start at y = 52, 60, 68 and end at 44, 58, 72, mirrored by
        // `side`.
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 3; ++k) line(cr, side * 52, 52 + k * 8, side * 92, 44 + k * 14, pal.dark, 2.5);
    }
    drawFace(cr, f, mood);
}

// Runs after drawBlobs, since these details lie over the filled shape. Apart from the stripes they
// are not clipped, so their sizes have to fit the blobs.
void decorateBody(cairo_t* cr, int hero, const geo::HeroPart& p, const Palette& pal) {
    const std::string& role = p.role;
    if (role == "torso") {
        if (hero == 1) fillEllipse(cr, 0, 24, 34, 30, pal.light, 0.9);
        if (hero == 2) fillEllipse(cr, 0, 6, 15, 30, pal.light, 1);
        if (hero == 3) {
            stripes(cr, p.blobs[0], pal.dark, 4, 11);
            // Painted after the stripes so that it hides their middle and leaves bands at the
            // sides.
            fillEllipse(cr, 0, 10, 42, 58, pal.light, 1);
        }
        if (hero == 4) {
            stripes(cr, p.blobs[0], pal.dark, 3, 9);
            // Needs a second blob in this hero's torso; the index is not checked here.
            stripes(cr, p.blobs[1], pal.dark, 3, 9);
            fillEllipse(cr, -6, -60, 30, 40, pal.light, 1);
            for (int i = 0; i < 3; ++i) line(cr, 30, -20 + i * 22, 58, -28 + i * 24, pal.dark, 7);
        }
    } else if (role == "tail") {
        if (hero == 1) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 2, -1, 6, 0.4, 4.6);
            ui::setColor(cr, pal.dark);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        if (hero == 2) {
            fillEllipse(cr, 20, 47, 20, 8, pal.light, 0.8);
            fillEllipse(cr, -8, -10, 12, 26, pal.light, 0.8, 15 * M_PI / 180);
        }
    } else if (role.find("arm") != std::string::npos || role.find("leg") != std::string::npos) {
        // The second blob of a limb is taken as the paw, and limbs with a single blob get no pad.
        if (hero == 1 && p.blobs.size() > 1) {
            const geo::Blob& paw = p.blobs[1];
            fillEllipse(cr, paw.cx, paw.cy + 2, paw.rx * 0.45, paw.ry * 0.4, pal.accent, 0.7);
        }
    }
}

// Expects the origin at the centre of the head. The order matters: the blobs would cover the
// details, and the mask and ear colours must lie under the face.
void paintHead(cairo_t* cr, int hero, const geo::HeroPart& p, Mood mood) {
    const Palette pal = paletteOf(hero);
    drawBlobs(cr, p.blobs, pal);
    headExtrasBehindFace(cr, hero, pal);
    headExtrasOverFace(cr, hero, pal, mood);
}

// Heads become a strip with one cell per frame; other parts become a single image. `order` holds
// three moods, so a head may have at most three frames.
void drawPart(Output& out, int hero, const geo::HeroPart& p) {
    const Palette pal = paletteOf(hero);
    if (p.role == "head") {
        Canvas c(p.width * p.frames, p.height);
        // Frame order: normal, failure, success; the squirrel's sheet opens with the success face.
        const Mood order[3] = {hero == 2 ? Mood::Success : Mood::Normal, Mood::Failure,
                               hero == 2 ? Mood::Normal : Mood::Success};
        for (int i = 0; i < p.frames; ++i) {
            cairo_t* cr = c.cr();
            cairo_save(cr);
            // The clip is set while the origin is still at the sheet's corner, and keeps a head
            // from spilling into its neighbour. With width 200, frame 1 is clipped to 200..400 and
            // centred at 300.
            cairo_rectangle(cr, i * p.width, 0, p.width, p.height);
            cairo_clip(cr);
            cairo_translate(cr, i * p.width + p.width / 2.0, p.height / 2.0);
            paintHead(cr, hero, p, order[i]);
            cairo_restore(cr);
        }
        out.png(p.image, c);
        return;
    }
    Canvas c(p.width, p.height);
    cairo_t* cr = c.cr();
    cairo_translate(cr, p.width / 2.0, p.height / 2.0);
    drawBlobs(cr, p.blobs, pal);
    decorateBody(cr, hero, p, pal);
    out.png(p.image, c);
}

// The tip is 2.2 r above (x, y) and the round end r below it, so the drop is taller above its
// centre than below.
void dropPath(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x, y - r * 2.2);
    cairo_curve_to(cr, x + r * 1.3, y - r * 0.4, x + r, y + r, x, y + r);
    cairo_curve_to(cr, x - r, y + r, x - r * 1.3, y - r * 0.4, x, y - r * 2.2);
    cairo_close_path(cr);
}

// Three frames of a drop running down beside a smaller bead.
void drawSweat(Output& out) {
    const int fw = 68, fh = 120;
    Canvas c(fw * 3, fh);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 3; ++i) {
        const double x0 = i * fw;
        // Each row is x, y, radius. From frame 0 to frame 2 the large drop moves from y = 44 to 76
        // and the bead from 30 to 48, so the large one runs faster.
        const double drops[2][3] = {{x0 + 40, 44.0 + i * 16, 14}, {x0 + 20, 30.0 + i * 9, 7}};
        for (const auto& d : drops) {
            dropPath(cr, d[0], d[1], d[2]);
            ui::fillVertical(cr, {0.85, 0.95, 1.0}, {0.45, 0.72, 0.98}, d[1] - 2 * d[2], d[1] + d[2]);
            ui::setColor(cr, {0.25, 0.50, 0.85});
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            fillEllipse(cr, d[0] - d[2] * 0.35, d[1] - d[2] * 0.2, d[2] * 0.22, d[2] * 0.35, ui::palette::white, 0.9);
        }
    }
    out.png("images/tafu/body/1/ase-sheet.png", c);
}

}  // namespace

void drawHeroHead(cairo_t* cr, int hero, double w, double h, Mood mood) {
    // Looks the hero up by position, so the list must be in hero order starting at 1; a number
    // outside it makes at() throw.
    const geo::HeroFigure& figure = geo::heroFigures().at(static_cast<std::size_t>(hero - 1));
    const geo::HeroPart* head = geo::partByRole(figure, "head");
    if (!head) return;
    // The smaller ratio keeps the proportions: a 200 x 160 head in a 100 x 100 box gives min(0.5,
    // 0.625) = 0.5 and is 100 x 80.
    const double k = std::min(w / head->width, h / head->height);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, k, k);
    paintHead(cr, hero, *head, mood);
    cairo_restore(cr);
}

// The drops belong to no hero, so they are drawn once, after the loop.
void drawHeroArt(Output& out) {
    for (const geo::HeroFigure& f : geo::heroFigures())
        for (const geo::HeroPart& p : f.parts) drawPart(out, f.id, p);
    drawSweat(out);
}

}  // namespace artgen
