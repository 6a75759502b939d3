/*
 * Does the orientation, convexity and containment arithmetic for polygons, and builds scaled and
 * elliptical ones. The tests all read the sign of a cross product, which with y downwards is
 * positive for a clockwise turn.
 */
#include "appdata/geometry/polygon.hpp"

#include <algorithm>
#include <cmath>

namespace appdata::geometry {

double signedArea(const Polygon& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        // For the square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1, 0, so the area is +1;
        // reversed, it is -1.
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

bool isConvexClockwise(const Polygon& p) {
    // Points on one line have zero cross products throughout, so the loop alone would accept them;
    // the area test turns them away.
    if (p.size() < 3 || signedArea(p) <= 0) return false;
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % n];
        const Point& c = p[(i + 2) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < -1e-9) return false;
    }
    return true;
}

Polygon clockwise(Polygon p) {
    // A zero area has no orientation, so such points keep their order.
    if (signedArea(p) < 0) std::reverse(p.begin(), p.end());
    return p;
}

Polygon inscribedEllipse(double cx, double cy, double rx, double ry, double angle, int n, double phase) {
    Polygon out;
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        // Increasing parameter with y downwards walks clockwise on screen.
        const double t = phase + 2 * M_PI * i / n;
        const double ex = rx * std::cos(t), ey = ry * std::sin(t);
        out.push_back({cx + ex * ca - ey * sa, cy + ex * sa + ey * ca});
    }
    return out;
}

Polygon scaled(const Polygon& p, double k) {
    Polygon out = p;
    for (Point& q : out) {
        q.x *= k;
        q.y *= k;
    }
    return out;
}

bool containsPoint(const Polygon& p, Point q) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % n];
        const double cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        // Inside a clockwise outline, q is to the right of each edge; the tolerance keeps points
        // on the border in despite rounding.
        if (cross < -1e-9) return false;
    }
    return n >= 3;
}

}  // namespace appdata::geometry
