#pragma once
// One slot of the level list: the level's number and stars on a button, drawn and answering by
// how far the player has come. Slots above the last level only fill the top rows and stay hidden.
#include <memory>

#include "eng/object.hpp"

namespace app::component::ui::levelbtn {

/// Slots in the list: the real levels and the hidden ones that complete the top rows.
inline constexpr int SLOT_COUNT = 207;

struct Position {
    double x, y;
};
/// Where slot n sits in the list layer: three to a row, level 1 at the bottom (y 5350), each row
/// 80 units above the one before; x is -110, -10 or 90.
Position position(int n);
/// Whether level n can be started when c is the next level to clear: up to two beyond it, never
/// past the last real level.
bool isPlayable(int n, int c);
/// The alpha the slot fades in to: 1 playable, 0.5 locked, 0 beyond the last real level.
double alphaFor(int n, int c);
/// Delay of the slot's fade-in: the levels from c - 10 down at once, each higher one 6 ms later.
double fadeInDelayMs(int n, int c);

/// Builds slot n into `parent` at its position, starting transparent and fading in. A tap on a
/// playable level enters the stage with that level; the next level to clear breathes.
std::shared_ptr<eng::Group> create(eng::Group& parent, int n, int c, bool isHard);

}  // namespace app::component::ui::levelbtn
