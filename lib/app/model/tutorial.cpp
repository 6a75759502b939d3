#include "app/model/tutorial.hpp"

#include "app/model/kvstrage.hpp"

namespace app::model::tutorial {

std::string key(const std::string& name) { return "tutorial-" + name; }

bool isRead(const std::string& name) { return kvstrage::toNumber(kvstrage::get(key(name))).has_value(); }

void markRead(const std::string& name) { kvstrage::set(key(name), 1); }

}  // namespace app::model::tutorial
