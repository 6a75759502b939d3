#pragma once

// The heroes' ragdoll parts as the art draws them and the physics collides them. Each part is a few
// convex blobs in its image's own pixels, relative to the image centre; every blob is one fixture.

#include <string>
#include <vector>

#include "appdata/geometry/polygon.hpp"

namespace appdata::geometry {

/// Which colour of the hero's palette a blob is painted in.
enum class Tone { Base, Light, Dark, Accent };

/// An ellipse (drawn smooth, collided as its inscribed octagon) or a convex polygon.
struct Blob {
    bool isEllipse = true;
    double cx = 0, cy = 0, rx = 0, ry = 0, angle = 0;  ///< ellipse; angle in radians, clockwise on screen
    /// Ellipse: when > 0, its bottom is cut off along the chord between the points of parameter
    /// pi/2 - flat and pi/2 + flat (in its own frame), in the drawing and in the outline alike.
    double flat = 0;
    Polygon polygon;                                   ///< polygon blobs, clockwise
    Tone tone = Tone::Base;

    /// The blob's fixture outline: the polygon, or the octagon inscribed in the (cut) ellipse.
    Polygon piece() const;
};

struct HeroPart {
    std::string role;       ///< "torso", "head", "left_arm", "right_arm", "left_leg", "right_leg", "tail"
    std::string image;      ///< asset path
    std::string shapeName;  ///< entry of the hero's shape set
    double x = 0, y = 0;    ///< position relative to the torso at the reference scale 0.5
    int width = 0, height = 0;  ///< image size; for the head, one frame of the face sheet
    int frames = 1;         ///< frames laid out in one row (the face sheet), else 1
    std::vector<Blob> blobs;
};

struct HeroJoint {
    std::string role;      ///< the part joined to the torso
    double x = 0, y = 0;   ///< anchor relative to the torso at the reference scale 0.5
    bool xUnscaled = false; ///< the x is content units at every scale
};

struct HeroFigure {
    int id = 0;                   ///< 1 mipo, 2 risu, 3 arai, 4 neko
    std::string name;
    std::vector<HeroPart> parts;  ///< back to front
    std::vector<HeroJoint> joints;
};

/// The four heroes, ids 1..4.
const std::vector<HeroFigure>& heroFigures();

/// The part whose shape is called `shapeName` (unique over all heroes), or nullptr.
const HeroPart* heroPart(const std::string& shapeName);

/// The part of `figure` with this role, or nullptr.
const HeroPart* partByRole(const HeroFigure& figure, const std::string& role);

}  // namespace appdata::geometry
