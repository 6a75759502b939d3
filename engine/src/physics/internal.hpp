#pragma once
// Unit conversions and Box2D glue shared by the physics sources.
#include <box2d/box2d.h>

#include <numbers>
#include <optional>

#include "eng/physics.hpp"

namespace eng::physics_detail {

constexpr double kStep = 1.0 / 60.0;

inline float toMetres(double units) { return static_cast<float>(units / Physics::unitsPerMetre); }
inline double toUnits(float metres) { return metres * Physics::unitsPerMetre; }
inline b2Vec2 toMetres(double x, double y) { return b2Vec2(toMetres(x), toMetres(y)); }
inline float toRadians(double deg) { return static_cast<float>(deg * std::numbers::pi / 180.0); }
inline double toDegrees(float rad) { return rad * 180.0 / std::numbers::pi; }

/// The Box2D shape of a fixture record, or nothing (with a log line naming why) when Box2D would
/// reject it: fewer than 3 distinct points, more than 8, a degenerate outline, a bad radius.
std::optional<b2PolygonShape> polygonOf(const FixtureDef& def);

/// Box2D's fixture definition for a record whose shape lives elsewhere.
b2FixtureDef fixtureDefOf(const FixtureDef& def, const b2Shape* shape);

}  // namespace eng::physics_detail
