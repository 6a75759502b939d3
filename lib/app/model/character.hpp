#pragma once
// The four playable characters: the first is free, the others are bought with shells.
#include <span>

namespace app::model::character {

struct Character {
    int id;
    const char* name;     ///< shown in the purchase alerts
    const char* imgPath;  ///< the face
    int coin;             ///< price in shells
};

/// Every character in the collection's order.
inline constexpr Character LIST[] = {
    {1, "みぽみぽ", "images/tafu/face/mipo.png", 0},
    {2, "チポリくん", "images/tafu/face/risu.png", 30},
    {3, "ガルモくん", "images/tafu/face/arai.png", 100},
    {4, "ヨモギさん", "images/tafu/face/neko.png", 300},
};

/// The list as a range.
inline constexpr std::span<const Character> all() { return LIST; }
/// The character with that id, or nullptr for an unknown id.
const Character* find(int id);
/// Character 1 always; the others once the player model marks them owned.
bool isOwned(int id);

}  // namespace app::model::character
