#pragma once
// One line per message on stderr, prefixed by the module that speaks: "[physics] ...".
#include <string>
#include <string_view>

namespace eng {
void logLine(std::string_view module, std::string_view message);
/// While muted, logLine says nothing (a look-ahead copy of the process: its parent speaks for the
/// play). What the C library or a sanitizer writes to stderr itself still shows.
void muteLog(bool muted);
/// Outside input fit for an error line: printable ASCII only (others become '?'), cut after 40
/// characters, so a junk value never floods or garbles the message.
std::string shownInLog(std::string_view value);
}
