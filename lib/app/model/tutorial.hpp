#pragma once
// Read marks of the tutorials, kept in the key-value store as "tutorial-<name>", and access to
// the tutorials' content.
#include <string>

#include "appdata/model/tutorial.hpp"

namespace app::model::tutorial {

using Tutorial = appdata::model::tutorial::Tutorial;
using Step = appdata::model::tutorial::Step;
using Hole = appdata::model::tutorial::Hole;

/// The store key of a tutorial's read mark.
std::string key(const std::string& name);
/// Read when the stored value reads as a number (a stored "yes" is not read).
bool isRead(const std::string& name);
/// Marks the tutorial as read (value 1).
void read(const std::string& name);
/// The same as read.
void markRead(const std::string& name);
/// The tutorial at that 1-based position, or nullptr when there is none.
const Tutorial* getById(int id);

}  // namespace app::model::tutorial
