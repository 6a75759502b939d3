#pragma once

// The block catalogue: the kinds of appdata looked up by id and by name.

#include <string>
#include <vector>

#include "appdata/block_kinds.hpp"

namespace app::component::block::info {

using BlockKind = appdata::BlockKind;
namespace kind_id = appdata::kind_id;

/// The catalogue, ids 1..49 in list order (LIST[id - 1]). Not to be read during static initialisation.
inline const std::vector<BlockKind>& LIST = appdata::BLOCK_KINDS;

/// Whether `id` names a kind of LIST.
bool exists(int id);

/// The kind with this id. An id outside 1..LIST.size() asserts in debug builds and yields a kind with no
/// name and no cells in release builds.
const BlockKind& kind(int id);

/// The distinct kind names in order of first appearance in LIST (45 entries repeat "block3x3h").
const std::vector<std::string>& names();

/// The hit mask of a kind's picture (absent for kinds whose picture is their shape).
std::string maskPath(const std::string& name);

/// The first kind that carries this name, or nullptr.
const BlockKind* byName(const std::string& name);

}  // namespace app::component::block::info
