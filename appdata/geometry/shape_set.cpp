/*
 * Keeps named fixture lists in insertion order and answers lookups by linear search. add converts
 * polygons into fixture records, and get and getFixtureId both read them through find.
 */
#include "appdata/geometry/shape_set.hpp"

namespace appdata::geometry {

// The pointer leads into shapes_, so a later add may invalidate it; get returns a copy for that
// reason of lifetime.
const std::vector<eng::FixtureDef>* ShapeSet::find(const std::string& name) const {
    for (const auto& [n, fixtures] : shapes_)
        if (n == name) return &fixtures;
    return nullptr;
}

std::vector<eng::FixtureDef> ShapeSet::get(const std::string& name) const {
    const auto* fixtures = find(name);
    return fixtures ? *fixtures : std::vector<eng::FixtureDef>{};
}

std::string ShapeSet::getFixtureId(const std::string& name, int index) const {
    const auto* fixtures = find(name);
    // Index 1 is the first record, so 0 and size + 1 both fall outside and give "".
    if (!fixtures || index < 1 || index > static_cast<int>(fixtures->size())) return "";
    return (*fixtures)[static_cast<size_t>(index - 1)].pe_fixture_id;
}

void ShapeSet::add(const std::string& name, const std::vector<Polygon>& pieces, const Material& material,
                   double scale) {
    std::vector<eng::FixtureDef> fixtures;
    for (const Polygon& piece : pieces) {
        eng::FixtureDef f;
        f.density = material.density;
        f.friction = material.friction;
        f.bounce = 0;
        f.filter.categoryBits = material.categoryBits;
        f.filter.maskBits = material.maskBits;
        f.filter.groupIndex = 0;
        for (const Point& p : piece) f.shape.emplace_back(p.x * scale, p.y * scale);
        f.radius = 0;
        f.pe_fixture_id = "";
        fixtures.push_back(std::move(f));
    }
    // Names are not checked for duplicates: a second entry of the same name shows up in names(),
    // but find keeps returning the first.
    shapes_.emplace_back(name, std::move(fixtures));
}

std::vector<std::string> ShapeSet::names() const {
    std::vector<std::string> out;
    for (const auto& entry : shapes_) out.push_back(entry.first);
    return out;
}

}  // namespace appdata::geometry
