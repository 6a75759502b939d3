/*
 * Lists the block kinds as plain data, built once at start-up and constant afterwards. The
 * position in the list is the id, so an entry put in or taken out would shift all later ids, and
 * the kind_id constants would then point at the wrong kinds.
 */
#include "appdata/block_kinds.hpp"

namespace appdata {

namespace {
// The values fill BlockKind's fields by position: no colour, not a switch, a stone. Swapping the
// two flags would still compile and turn the stones into switches.
BlockKind stone(std::string name, int x, int y, std::vector<int> ids) {
    BlockKind k{std::move(name), x, y, std::move(ids), "", false, true};
    return k;
}
}  // namespace

// The offsets count 18 units for half a cell. Take {0, 7, 8}: 7 is one row down and one column
// left, so the cells span columns -1 to 0 and rows 0 to 1, and the centre lies at (-18, 18) from
// the anchor. Entries that leave out the flags are neither switch nor stone.
const std::vector<BlockKind> BLOCK_KINDS = {
    {"block", 0, 0, {0}, "darkblue"},
    {"block2", 18, 0, {0, 1}, "darkblue"},
    {"block3", 36, 0, {0, 1, 2}, "darkblue"},
    {"block4", 54, 0, {0, 1, 2, 3}, "orange"},
    {"block5", 72, 0, {0, 1, 2, 3, 4}, "orange"},
    {"block2b", 0, 18, {0, 8}, "darkblue"},
    {"block2x2", 18, 18, {0, 1, 8, 9}, "greentea"},
    {"block2x2a", 18, 18, {0, 1, 9}, "pink"},
    {"block2x2b", 18, 18, {0, 1, 8}, "pink"},
    {"block2x2c", 18, 18, {0, 8, 9}, "pink"},
    {"block2x2d", -18, 18, {0, 7, 8}, "pink"},
    {"block3x2a", 0, 18, {0, 1, 7, 8}, "yellow"},
    {"block3x2b", 36, 18, {0, 1, 9, 10}, "yellow"},
    {"block3x2c", -18, 36, {0, 7, 8, 15}, "yellow"},
    {"block3x2d", 18, 36, {0, 8, 9, 17}, "yellow"},
    {"block3b", 0, 36, {0, 8, 16}, "darkblue"},
    {"block4b", 0, 54, {0, 8, 16, 24}, "orange"},
    {"block3x2e", 36, 18, {0, 8, 9, 10}, "green"},
    {"block3x2f", -36, 18, {0, 6, 7, 8}, "green"},
    {"block3x2g", 36, 18, {0, 1, 2, 8}, "green"},
    {"block3x2h", 36, 18, {0, 1, 2, 10}, "green"},
    {"block3x2i", 36, 18, {0, 1, 2, 8, 10}, "blue"},
    {"block3x2j", 36, 18, {0, 2, 8, 9, 10}, "blue"},
    {"block3x2k", 18, 36, {0, 1, 8, 16, 17}, "blue"},
    {"block3x2l", 18, 36, {0, 1, 9, 16, 17}, "blue"},
    {"block3x3a", 36, 36, {0, 8, 9, 10, 18}, "red"},
    {"block3x3b", -36, 36, {0, 6, 7, 8, 14}, "red"},
    {"block3x3c", 0, 36, {0, 1, 8, 15, 16}, "red"},
    {"block3x3d", 36, 36, {0, 1, 9, 17, 18}, "red"},
    {"block3x3e", 36, 36, {0, 8, 16, 17, 18}, "purple"},
    {"block3x3f", -36, 36, {0, 8, 14, 15, 16}, "purple"},
    {"block3x3g", 36, 36, {0, 1, 2, 8, 16}, "purple"},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, "purple"},
    {"block2x3a", 18, 36, {0, 1, 8, 16}, "green"},
    {"block2x3b", 18, 36, {0, 8, 16, 17}, "green"},
    {"block2x3c", 18, 36, {0, 1, 9, 17}, "green"},
    {"block2x3d", -18, 36, {0, 8, 15, 16}, "green"},
    // 38..45 repeat kind 33 without a colour tag.
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"block3x3h", 36, 36, {0, 1, 2, 10, 18}, ""},
    {"switch", 0, 0, {0}, "", true, false},
    stone("anpan", 18, 18, {0, 1, 8, 9}),
    stone("stone", 0, 0, {0}),
    stone("bekko", 0, 36, {0, 8, 16}),
};

}  // namespace appdata
