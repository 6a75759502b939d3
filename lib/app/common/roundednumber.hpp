#pragma once
// A number drawn with the rounded digit pictures: one sheet of three colour rows of ten digits,
// and a separate colon. The caller places (and animates) the group it gets back.
#include <memory>
#include <string>

#include "eng/object.hpp"

namespace app::common::roundednumber {

/// The rows of "images/number-sprite.png", top to bottom.
enum class Colour { pink = 0, red = 1, blue = 2 };

/// Digits of the text (only 0 to 9 and ":"; anything else is logged and left out), centred
/// roughly on the group's origin: character i of n at x = (i - 1) * 18 - n * 12, a colon 9
/// further right. Each picture is anchored at its left middle at scale 0.25. The group is inserted
/// into the parent, scaled by 2, and returned.
std::shared_ptr<eng::Group> create(eng::Group& parent, const std::string& text, Colour colour);
std::shared_ptr<eng::Group> create(eng::Group& parent, long long value, Colour colour);
/// The same row starting at the group's origin: x = (i - 1) * 18.
std::shared_ptr<eng::Group> createLeft(eng::Group& parent, const std::string& text, Colour colour);
std::shared_ptr<eng::Group> createLeft(eng::Group& parent, long long value, Colour colour);

/// The 1-based sheet frame that shows a digit in a colour (row-major, ten frames a row).
int frameOf(int digit, Colour colour);

}  // namespace app::common::roundednumber
