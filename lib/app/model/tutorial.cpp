/*
 * Turns tutorial names into keys of the key-value store, where a number marks a tutorial as read,
 * and looks up content by position.
 */
#include "app/model/tutorial.hpp"

#include "app/model/kvstrage.hpp"

namespace app::model::tutorial {

std::string key(const std::string& name) { return "tutorial-" + name; }

bool isRead(const std::string& name) { return kvstrage::toNumber(kvstrage::get(key(name))).has_value(); }

void read(const std::string& name) { kvstrage::set(key(name), 1); }

void markRead(const std::string& name) { read(name); }

const Tutorial* getById(int id) {
    const auto& list = appdata::model::tutorial::LIST();
    // With 5 tutorials, id 5 gives index 4, while 0 and 6 give nullptr.
    if (id < 1 || id > static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(id - 1)];
}

}  // namespace app::model::tutorial
