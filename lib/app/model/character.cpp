/*
 * Looks characters up in the fixed list and joins that with the purchases recorded for the player.
 */
#include "app/model/character.hpp"

#include "app/model/user.hpp"

namespace app::model::character {

const Character* find(int id) {
    for (const auto& c : LIST)
        if (c.id == id) return &c;
    return nullptr;
}

// find() comes first so that an id outside the list never reaches user::hasChar().
bool isOwned(int id) { return id == 1 || (find(id) && user::hasChar(id)); }

}  // namespace app::model::character
