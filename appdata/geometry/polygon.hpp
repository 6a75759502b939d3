#pragma once

// Plane geometry shared by the art tool and the physics shape sets: points, convex pieces, orientation.
// Coordinates are art pixels with y growing downwards; "clockwise" means clockwise as seen on screen.

#include <vector>

namespace appdata::geometry {

struct Point {
    double x = 0, y = 0;
};

using Polygon = std::vector<Point>;

/// Shoelace area with y downwards: positive for a polygon listed clockwise on screen.
double signedArea(const Polygon& p);

/// True when every turn of `p` bends the same way as a clockwise outline (collinear turns allowed) and it
/// has at least three points.
bool isConvexClockwise(const Polygon& p);

/// `p` in clockwise order (reversed when it was counter-clockwise).
Polygon clockwise(Polygon p);

/// The `n` points of the polygon inscribed in the ellipse centred on (cx, cy) with radii rx, ry, turned by
/// `angle` radians (clockwise on screen), clockwise, the first point at angle `phase` on the ellipse.
Polygon inscribedEllipse(double cx, double cy, double rx, double ry, double angle, int n, double phase = 0);

/// Every point of `p` multiplied by `k`.
Polygon scaled(const Polygon& p, double k);

/// Whether `q` lies inside or on the convex clockwise polygon `p`.
bool containsPoint(const Polygon& p, Point q);

}  // namespace appdata::geometry
