#pragma once
// The tutorials as data: each a list of steps that the tutorial panel plays over a screen.
#include <optional>
#include <string>
#include <vector>

namespace appdata::model::tutorial {

/// A hole cut into the veil, in content units: centre, size and a clockwise rotation.
struct Hole {
    std::string type = "rect";  ///< "rect" or "circle"
    double x = 0, y = 0;
    double width = 0, height = 0;
    double rotation = 0;
};

struct Step {
    /// The page: lines separated by "\n", ending with "\n". Absent: no text on this step.
    std::optional<std::string> text;
    /// Holes of the veil. Absent: no veil.
    std::optional<std::vector<Hole>> maskInfo;
    /// The bus event that ends the step. Absent: a tap ends it.
    std::optional<std::string> nextTrigger;
    /// Absent: lower; "middle"; anything else: upper.
    std::optional<std::string> position;
    /// Absent or "pipopan": the narrator shows.
    std::optional<std::string> actor;
};

struct Tutorial {
    int id = 0;  ///< its 1-based position in LIST
    std::string type;
    std::vector<Step> step;
};

/// Every tutorial, in order of id.
const std::vector<Tutorial>& LIST();

}  // namespace appdata::model::tutorial
