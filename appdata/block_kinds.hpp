#pragma once

// The fixed list of block kinds from which every stack is built. A kind is addressed by its id, its
// 1-based position in BLOCK_KINDS; level data and templates refer to kinds by id only.

#include <string>
#include <vector>

namespace appdata {

/// One polyomino kind. Cell offsets are relative to the anchor cell (the first cell in reading order) on
/// the stack grid of eight numbers a row: r rows down and c columns right is 8·r + c.
struct BlockKind {
    std::string name;      ///< names the image, its "-mask2" mask and the block shape
    int xOffset = 0;       ///< anchor cell centre → bounding box centre, content units
    int yOffset = 0;       ///< the same downwards
    std::vector<int> ids;  ///< cell offsets, anchor (0) first; the count sets the score
    std::string color;     ///< colour tag of the art; empty = none
    bool isSwitch = false; ///< knocking it away scores nothing and drops a stone
    bool isStone = false;  ///< cannot be tapped

    /// Number of cells of the kind.
    int cells() const { return static_cast<int>(ids.size()); }
};

/// The catalogue, ids 1..49 in list order (BLOCK_KINDS[id - 1]). Not to be read during static
/// initialisation.
extern const std::vector<BlockKind> BLOCK_KINDS;

/// Ids of the kinds with a meaning of their own; every other id is a plain tappable block.
namespace kind_id {
inline constexpr int SWITCH = 46;  ///< knocked away, drops a stone
inline constexpr int ANPAN = 47;   ///< the 2 × 2 stone
inline constexpr int STONE = 48;   ///< the single-cell stone a switch drops
inline constexpr int BEKKO = 49;   ///< the upright 1 × 3 stone
/// The first id of the special kinds: ids below it are plain blocks.
inline constexpr int FIRST_SPECIAL = SWITCH;
}  // namespace kind_id

}  // namespace appdata
