/*
 * Looks up block kinds by id or by name in the shared catalogue; ids start at 1, so id 1 reads
 * LIST[0].
 */
#include "app/component/block/info.hpp"

#include <cassert>

namespace app::component::block::info {

bool exists(int id) { return id >= 1 && id <= static_cast<int>(LIST.size()); }

const BlockKind& kind(int id) {
    assert(exists(id) && "block kind id out of range");
    // Static, so the reference returned for a bad id stays valid after the call.
    static const BlockKind none{};
    return exists(id) ? LIST[static_cast<size_t>(id - 1)] : none;
}

const std::vector<std::string>& names() {
    // Built on the first call and then reused, which keeps LIST from being read during static
    // initialisation.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const BlockKind& k : LIST) {
            bool seen = false;
            for (const std::string& n : out) seen = seen || n == k.name;
            if (!seen) out.push_back(k.name);
        }
        return out;
    }();
    return list;
}

std::string maskPath(const std::string& name) { return "images/tafu/block/" + name + "-mask2.png"; }

const BlockKind* byName(const std::string& name) {
    for (const BlockKind& k : LIST)
        if (k.name == name) return &k;
    return nullptr;
}

}  // namespace app::component::block::info
