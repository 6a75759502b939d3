#include "appdata/geometry/heroes.hpp"

#include <cmath>

namespace appdata::geometry {
namespace {

constexpr double DEG = M_PI / 180;

Blob ellipse(double cx, double cy, double rx, double ry, double angleDeg = 0, Tone tone = Tone::Base) {
    Blob b;
    b.cx = cx;
    b.cy = cy;
    b.rx = rx;
    b.ry = ry;
    b.angle = angleDeg * DEG;
    b.tone = tone;
    return b;
}

// An ellipse with its bottom cut flat, `flatDeg` either side of its lowest point: a part that sits on it
// rests on a wide edge rather than rocking on a point.
Blob seat(double cx, double cy, double rx, double ry, double flatDeg, Tone tone = Tone::Base) {
    Blob b = ellipse(cx, cy, rx, ry, 0, tone);
    b.flat = flatDeg * DEG;
    return b;
}

Blob polygon(Polygon points, Tone tone = Tone::Base) {
    Blob b;
    b.isEllipse = false;
    b.polygon = clockwise(std::move(points));
    b.tone = tone;
    return b;
}

const std::string DIR = "images/tafu/body/1/";

HeroPart part(std::string role, std::string file, std::string shape, double x, double y, int w, int h,
              std::vector<Blob> blobs, int frames = 1) {
    return {std::move(role), DIR + file, std::move(shape), x, y, w, h, frames, std::move(blobs)};
}

// Hero 1: a round mascot with a big head, stubby limbs and a little tail.
HeroFigure mipo() {
    HeroFigure f{1, "mipo", {}, {}};
    f.parts = {
        part("tail", "tail.png", "tail", 28.5, 15, 56, 36,
             {polygon({{-18.5, -14}, {22, -9.5}, {22, -8.5}, {19, 3.5}, {1.5, 12}, {-18.5, 9}, {-24, -2.5}})}),
        part("left_arm", "left_arm.png", "left_arm", -29.1, -24.75, 72, 72,
             {ellipse(3, -4, 27, 13, 133), ellipse(-17, 17, 13, 13, 0, Tone::Light)}),
        // The legs turn through only 4 degrees, so the torso sits on a flat seat that takes the weight:
        // the left foot (resting at its lower limit, 0) hangs clear of the ground, and the right foot
        // just reaches the ground, which presses it up to its lower limit (-4).
        part("left_leg", "left_leg.png", "left_leg", -25, 26.5, 76, 48,
             {ellipse(10, -6, 20, 15, 15), ellipse(-12, -6, 21, 13, 0, Tone::Light)}),
        part("right_leg", "right_leg.png", "right_leg", 19, 27, 76, 48,
             {ellipse(-10, -3, 20, 15, -15), ellipse(16, 1.3, 19, 13, 0, Tone::Light)}),
        part("right_arm", "right_arm.png", "right_arm", 22.65, -28.15, 72, 72, {ellipse(0, 1, 30, 14, 49)}),
        part("torso", "body.png", "body", 0, 0, 124, 200, {ellipse(0, -45, 46, 50), seat(0, 24, 58, 54, 40)}),
        part("head", "mipo-face.png", "head", 0, -81.5, 162, 171, {ellipse(0, -64, 24, 18), ellipse(0, 8, 76, 70)},
             3),
    };
    f.joints = {{"head", 0, -51.5},         {"left_arm", -17.65, -37.67}, {"right_arm", 12, -39.65},
                {"left_leg", -11.5, 23.1},  {"right_leg", 7.23, 27.4},    {"tail", 17.95, 18.8}};
    return f;
}

// Hero 2: a squirrel with tufted ears and a bushy tail. Its legs and tail are held rigidly to the torso,
// and its tail is heavier than the rest, so it sits on flat rests at one level, its seat, both feet and the
// foot of its tail: the weight falls between them and the torso stands upright, and the seat takes the
// weight off the pins of the legs. (Each rest is 53.8 px below the torso's centre: seat at 37.1 + 16.7,
// legs at 42 + 11.8, tail at -6 + 59.8.)
HeroFigure risu() {
    HeroFigure f{2, "risu", {}, {}};
    f.parts = {
        part("tail", "tale_risu.png", "tale_risu", -31.5, -3, 116, 148,
             {seat(18, 49.5, 30, 18, 55), ellipse(-6, -4, 24, 42, 15)}),
        part("left_arm", "left_arm_risu.png", "left_arm_risu", -7, -15, 56, 56, {ellipse(-9, 7, 18, 7.5, 135)}),
        part("left_leg", "left_leg_risu.png", "left_leg_risu", -7, 21, 48, 40, {seat(-2, 6, 14, 9, 50)}),
        part("right_leg", "right_leg_risu.png", "right_leg_risu", 7, 21, 48, 40, {seat(2, 6, 14, 9, 50)}),
        part("right_arm", "right_arm_risu.png", "right_arm_risu", 6, -15, 56, 56, {ellipse(10, 6.5, 18, 7.5, 45)}),
        part("torso", "body_risu.png", "body_risu", 0, 0, 64, 112, {ellipse(0, -4, 27, 48), seat(0, 37.1, 20, 26, 50)}),
        part("head", "risu-face.png", "head_risu", 0, -47, 70, 110,
             {ellipse(-16, -20, 9, 14, -20), ellipse(16, -20, 9, 14, 20), ellipse(0, 22, 31, 30),
              ellipse(0, 36, 16, 11, 0, Tone::Light)},
             3),
    };
    f.joints = {{"head", 0, -28},          {"left_arm", -5, -18},    {"right_arm", 5, -18.5},
                {"left_leg", -3.75, 17.5}, {"right_leg", 3.25, 18.5}, {"tail", -8.25, 2}};
    return f;
}

// Hero 3: a raccoon, a round trunk with a striped tail and a wide fluffy head; its feet are cut flat, so
// it stands on them instead of rocking on a point.
HeroFigure arai() {
    HeroFigure f{3, "arai", {}, {}};
    f.parts = {
        part("torso", "body_ara.png", "body_ara", 0, 0, 292, 224,
             {ellipse(95, 30, 50, 24, -28), ellipse(0, -5, 72, 100), seat(0, 100, 92, 17, 62, Tone::Dark),
              ellipse(-46, 0, 18, 32, 20, Tone::Dark), ellipse(46, 0, 18, 32, -20, Tone::Dark)}),
        part("head", "arai-face.png", "head_ara1", 9.5, -89, 234, 240,
             {ellipse(-66, -76, 26, 30, -18), ellipse(66, -76, 26, 30, 18), ellipse(0, 40, 112, 48, 0, Tone::Light),
              ellipse(0, 5, 100, 82), ellipse(0, 52, 42, 30, 0, Tone::Light)},
             3),
    };
    f.joints = {{"head", 4.75, -54.5, true}};
    return f;
}

// Hero 4: a sitting cat with a curled tail.
HeroFigure neko() {
    HeroFigure f{4, "neko", {}, {}};
    f.parts = {
        part("torso", "body_neko.png", "body_neko", 0, 0, 268, 268,
             {ellipse(92, 70, 16, 46, 30), ellipse(110, 8, 14, 40, -12), ellipse(0, 50, 74, 70),
              ellipse(-8, -50, 56, 78), ellipse(-62, 112, 26, 16), ellipse(58, 112, 26, 16),
              ellipse(-30, 70, 15, 52, 0, Tone::Light), ellipse(18, 72, 15, 52, 0, Tone::Light)}),
        part("head", "neko-face.png", "head_neko", -10.5, -98, 197, 236,
             {polygon({{-84, -20}, {-66, -112}, {-18, -62}}), polygon({{18, -62}, {66, -112}, {84, -20}}),
              ellipse(0, 50, 96, 42, 0, Tone::Light), ellipse(0, 18, 88, 76), ellipse(0, 58, 34, 22, 0, Tone::Light)},
             2),
    };
    f.joints = {{"head", -8, -71.5, true}};
    return f;
}

}  // namespace

Polygon Blob::piece() const {
    if (!isEllipse) return polygon;
    if (flat <= 0) return inscribedEllipse(cx, cy, rx, ry, angle, 8);
    // The chord's two ends and six points spread evenly over the arc that stays.
    const double ca = std::cos(angle), sa = std::sin(angle);
    const double from = M_PI / 2 + flat, span = 2 * M_PI - 2 * flat;
    Polygon out;
    for (int i = 0; i < 8; ++i) {
        const double t = from + span * i / 7;
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        out.push_back({cx + ex * ca - ey * sa, cy + ex * sa + ey * ca});
    }
    return out;
}

const std::vector<HeroFigure>& heroFigures() {
    static const std::vector<HeroFigure> all = {mipo(), risu(), arai(), neko()};
    return all;
}

const HeroPart* heroPart(const std::string& shapeName) {
    for (const HeroFigure& f : heroFigures())
        for (const HeroPart& p : f.parts)
            if (p.shapeName == shapeName) return &p;
    return nullptr;
}

const HeroPart* partByRole(const HeroFigure& figure, const std::string& role) {
    for (const HeroPart& p : figure.parts)
        if (p.role == role) return &p;
    return nullptr;
}

}  // namespace appdata::geometry
