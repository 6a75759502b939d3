#pragma once
// Makes a veil's mask the size of the visible screen in memory: white keeps, black cuts the
// holes. What the player sees and what takes touches come from the same pixels.
#include <memory>
#include <string>
#include <vector>

#include "appdata/model/tutorial.hpp"
#include "eng/display.hpp"

namespace app::common::maskgenerator {

using Hole = appdata::model::tutorial::Hole;

/// A mask of the visible screen in device pixels, centred on the content area's centre, with a
/// black shape for each hole: "rect" a width x height box, "circle" an ellipse of that size,
/// both centred on the hole's (x, y) in content units and turned by its rotation. nullptr after
/// a log line for a screen too large or without area.
std::shared_ptr<eng::Mask> generate(const std::vector<Hole>& holes);

}  // namespace app::common::maskgenerator
