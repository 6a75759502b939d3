#pragma once
// One line per message on stderr, prefixed by the module that speaks: "[physics] ...".
#include <string_view>

namespace eng {
void logLine(std::string_view module, std::string_view message);
}
