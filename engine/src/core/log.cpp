#include "eng/log.hpp"

#include <cstdio>

namespace eng {
void logLine(std::string_view module, std::string_view message) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(module.size()), module.data(),
                 static_cast<int>(message.size()), message.data());
}

std::string shownInLog(std::string_view value) {
    std::string out;
    for (unsigned char c : value) {
        if (out.size() >= 40) return out + "...";
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}
}  // namespace eng
