#pragma once

// The fixed list of block kinds from which every stack is built. A kind is addressed by its id, its
// 1-based position in LIST; level data and templates refer to kinds by id only.

#include <string>
#include <vector>

namespace app::component::block::info {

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

/// The catalogue, ids 1..49 in list order (LIST[id - 1]). Not to be read during static initialisation.
extern const std::vector<BlockKind> LIST;

/// Whether `id` names a kind of LIST.
bool exists(int id);

/// The kind with this id. An id outside 1..LIST.size() asserts in debug builds and yields a kind with no
/// name and no cells in release builds.
const BlockKind& kind(int id);

/// The distinct kind names in order of first appearance in LIST (45 entries repeat "block3x3h").
const std::vector<std::string>& names();

/// The first kind that carries this name, or nullptr.
const BlockKind* byName(const std::string& name);

}  // namespace app::component::block::info
