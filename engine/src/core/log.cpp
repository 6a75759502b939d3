/*
 * Writes tagged lines to stderr behind one process-wide mute flag, and turns arbitrary text into
 * short printable ASCII.
 */
#include "eng/log.hpp"

#include <atomic>
#include <cstdio>

namespace eng {
namespace {
std::atomic<bool> muted{false};
}

void muteLog(bool mute) { muted = mute; }

void logLine(std::string_view module, std::string_view message) {
    if (muted) return;
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(module.size()), module.data(),
                 static_cast<int>(message.size()), message.data());
}

std::string shownInLog(std::string_view value) {
    std::string out;
    for (unsigned char c : value) {
        // Exactly 40 bytes come back whole; a 41st cuts the result to 40 plus "...".
        if (out.size() >= 40) return out + "...";
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}
}  // namespace eng
