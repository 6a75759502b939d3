// Fixture records into Box2D shapes. Box2D asserts on outlines it cannot hull, so every outline is
// checked here first and a bad one is skipped with a log line rather than aborting the game.
#include <algorithm>
#include <string>
#include <vector>

#include "eng/log.hpp"
#include "physics/internal.hpp"

namespace eng::physics_detail {
namespace {

// Turns a fixture record into a Box2D polygon or definition. An outline is converted to metres,
// stripped of near-duplicate points, wrapped in its convex hull and measured before Box2D sees it.
// The cross product here drives both the hull's turn test and the area sum.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

/// Points closer than Box2D's weld distance count as one.
std::vector<b2Vec2> welded(const std::vector<std::pair<double, double>>& shape) {
    // Compared with a squared distance, so points merge when nearer than about 0.71 of
    // b2_linearSlop.
    const float weld = 0.5f * b2_linearSlop * b2_linearSlop;
    std::vector<b2Vec2> out;
    for (const auto& [x, y] : shape) {
        b2Vec2 p = toMetres(x, y);
        bool unique = std::none_of(out.begin(), out.end(), [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld; });
        if (unique) out.push_back(p);
    }
    return out;
}

/// Convex hull (monotone chain), strictly convex: collinear points dropped.
std::vector<b2Vec2> hullOf(std::vector<b2Vec2> pts) {
    // The chain needs the points from left to right, ties by y; at least three must come in, since
    // the second pass starts from size() - 1.
    std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Walks back for the other side, skipping the last point, which is already in. The floor k + 1
    // keeps this pass from popping points of the first one.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The second pass ends on the starting point again, so the repeat is cut: a unit square leaves
    // k at 5 and a hull of 4.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

double areaOf(const std::vector<b2Vec2>& hull) {
    double twice = 0;
    for (size_t i = 0; i < hull.size(); ++i) twice += cross(b2Vec2(0, 0), hull[i], hull[(i + 1) % hull.size()]);
    return twice / 2;
}

std::string label(const FixtureDef& def) {
    return def.pe_fixture_id.empty() ? std::string("fixture") : "fixture '" + def.pe_fixture_id + "'";
}

}  // namespace

std::optional<b2PolygonShape> polygonOf(const FixtureDef& def) {
    // Counted before welding, so nine points are refused even if two of them coincide.
    if (def.shape.size() < 3 || def.shape.size() > b2_maxPolygonVertices) {
        logLine("physics", label(def) + " skipped: an outline needs 3 to 8 points, got " + std::to_string(def.shape.size()));
        return std::nullopt;
    }
    std::vector<b2Vec2> pts = welded(def.shape);
    std::vector<b2Vec2> hull = pts.size() >= 3 ? hullOf(pts) : std::vector<b2Vec2>{};
    if (hull.size() < 3 || areaOf(hull) < 1e-5) {
        logLine("physics", label(def) + " skipped: its outline encloses no area");
        return std::nullopt;
    }
    // Compared with the welded points, so merged duplicates alone do not trigger the message.
    if (hull.size() < pts.size())
        logLine("physics", label(def) + " is not convex; its convex hull is used");
    b2PolygonShape poly;
    poly.Set(hull.data(), static_cast<int32>(hull.size()));
    return poly;
}

b2FixtureDef fixtureDefOf(const FixtureDef& def, const b2Shape* shape) {
    b2FixtureDef fd;
    // Only the pointer is kept: the shape must live until CreateFixture, which makes its own copy.
    fd.shape = shape;
    fd.density = static_cast<float>(def.density);
    fd.friction = static_cast<float>(def.friction);
    fd.restitution = static_cast<float>(def.bounce);
    fd.isSensor = def.isSensor;
    fd.filter.categoryBits = def.filter.categoryBits;
    fd.filter.maskBits = def.filter.maskBits;
    fd.filter.groupIndex = def.filter.groupIndex;
    return fd;
}

}  // namespace eng::physics_detail
