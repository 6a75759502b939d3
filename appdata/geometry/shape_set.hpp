#pragma once

// A built shape set: named fixture lists, one list per body, at the scale the set was built for.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "eng/physics.hpp"
#include "appdata/geometry/polygon.hpp"

namespace appdata::geometry {

struct Material {
    double density = 1, friction = 0.5;
    std::uint16_t categoryBits = 1, maskBits = 0xFFFF;
};

class ShapeSet {
public:
    /// The fixture records stored under `name`, in order; an empty list for a name the set does not hold.
    std::vector<eng::FixtureDef> get(const std::string& name) const;

    /// `pe_fixture_id` of the record at the 1-based `index` under `name`; "" when there is none.
    std::string getFixtureId(const std::string& name, int index) const;

    /// Stores one body: a fixture per piece in `material`, every coordinate multiplied by `scale`.
    void add(const std::string& name, const std::vector<Polygon>& pieces, const Material& material, double scale);

    /// The names held, in the order they were added.
    std::vector<std::string> names() const;

private:
    const std::vector<eng::FixtureDef>* find(const std::string& name) const;

    std::vector<std::pair<std::string, std::vector<eng::FixtureDef>>> shapes_;
};

}  // namespace appdata::geometry
