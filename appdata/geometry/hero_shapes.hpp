#pragma once

// Builds a hero's shape set from the part blobs of its figure.

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/geometry/shape_set.hpp"

namespace appdata::geometry {

struct PartFilter {
    std::string shapeName;
    std::uint16_t categoryBits, maskBits;
};

/// A fresh set with one entry per listed part (in list order): a fixture per blob of that part, all in
/// `density` / `friction`, with the part's filter, every coordinate times `scale`.
ShapeSet heroShapeSet(const std::vector<PartFilter>& parts, double density, double friction, double scale);

}  // namespace appdata::geometry
