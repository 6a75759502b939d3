#pragma once
// Read marks of the tutorials, kept in the key-value store as "tutorial-<name>".
#include <string>

namespace app::model::tutorial {

/// The store key of a tutorial's read mark.
std::string key(const std::string& name);
/// Read when the stored value reads as a number.
bool isRead(const std::string& name);
/// Marks the tutorial as read (value 1).
void markRead(const std::string& name);

}  // namespace app::model::tutorial
