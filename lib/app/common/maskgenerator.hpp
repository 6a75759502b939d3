#pragma once
// Draws a veil's holes into a mask picture the size of the visible screen: white keeps, black
// cuts. The picture is saved in the temporary directory and read back as a mask, so what the
// player sees and what takes touches come from the same pixels.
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
/// a log line when the picture cannot be saved or read back.
std::shared_ptr<eng::Mask> generate(const std::vector<Hole>& holes);

/// The picture's file name for these holes: "<x>-<y>-tempmask.jpg" of the last hole.
std::string fileName(const std::vector<Hole>& holes);

}  // namespace app::common::maskgenerator
